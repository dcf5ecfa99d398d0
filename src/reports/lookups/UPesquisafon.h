#pragma once

// The generic table search "PESQUISA...": the rows of TABELA whose CAMPO holds the typed words
// (";" before a word looks for it anywhere), sorted by CAMPO. TABELA, CAMPO and MostraCampos are
// the program's own names, set by the caller; Tag 8 lists at once when shown.

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace karvo::dataset {
class DataSetModel;
}
namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

class Tfrmpesquisa : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrmpesquisa(shell::TDM& dm, QWidget* owner = nullptr);

    QString TABELA;
    QString CAMPO;
    QString MostraCampos;  // " * " when empty
    int Tag = 0;

    QLineEdit* Editnome = nullptr;
    QPushButton* BTNPROCURA = nullptr;
    QTableView* gridpesquisa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* btncancel = nullptr;

    dataset::DataSet& query1() { return m_query1; }
    // A column of the current row; null without rows.
    QVariant valor(const QString& campo) const;

    void FormShow();
    void btnprocuraClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_query1;
    dataset::DataSetModel* m_model = nullptr;
};

// The small choice list of "Definição da Pesquisa": a prompt over a list of entries; the chosen
// entry's position after "OK" (-1 when none).
class TRzID : public QDialog {
    Q_OBJECT
  public:
    TRzID(const QString& caption, const QString& prompt, const QStringList& itens, QWidget* owner = nullptr);
    int escolha() const;
    void setEscolha(int item);

  private:
    QListWidget* m_lista = nullptr;
};

}  // namespace karvo::reports
