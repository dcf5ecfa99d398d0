#pragma once

#include "platform/dataset/DataSet.h"
#include "shell/SqlFilters.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// "Localizar...": the pick list over one table of the budget classification, chosen by the kind
// (Tag): 1 powers, 2 organs, 3 units, 4 functions, 5 sub-functions, 6 programmes, 7 projects and
// activities, 8 actions, 9 categories, 10 groups, 11 modalities, 12 elements, 13 economic
// categories. Typing a code narrows the list position by position (an untyped position matches any
// character); typing words of the name ("saude;basica") lists the names that begin with the first
// word and contain the others. OK, Enter in the grid or a double click pick the current row, which
// the caller reads from cdsLocaliza(). Every typed text reaches the database as a bound value.
class TFrmLocalizadespesa : public QDialog {
    Q_OBJECT
  public:
    TFrmLocalizadespesa(shell::TDM& dm, int tag, QWidget* owner = nullptr);

    int Tag = 0;

    QLineEdit* editcodigo = nullptr;
    QLineEdit* Editnome = nullptr;
    QTableView* gridpesquisa = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;

    dataset::DataSet& cdsLocaliza() { return m_cds; }
    // The list's first command, set by the caller before the dialog shows (program text only).
    void setComando(const QString& sql, const QVariantList& parametros = {});
    // The mask of the code field (Qt input mask, "999999" for six-digit unit codes).
    void setMascaraCodigo(const QString& mascara);
    // The row under the cursor (a null value without rows).
    QVariant valor(const QString& campo) const;

    // The searches as the keys in the fields run them.
    void editcodigoKeyUp();
    void EditnomeKeyUp();
    // The command of a code or name search for the dialog's kind; the command stands unchanged
    // for a kind outside 1 to 13.
    shell::SqlCondition comandoCodigo(const QString& codigo) const;
    shell::SqlCondition comandoNome(const QString& nome) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void abre(const shell::SqlCondition& comando);
    void move(int linha);

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
    shell::SqlCondition m_comando;
};

}  // namespace karvo::reports
