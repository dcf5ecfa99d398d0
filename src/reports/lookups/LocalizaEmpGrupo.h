#pragma once

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// The entity-group pick list "Entidades Contábeis Grupo": the groups (GRUPO, DESCRICAO) in code
// order. "&Ok" or a double click accept; the caller then reads grupo() and descricao().
class TFLocalizaEmpGrupo : public QDialog {
    Q_OBJECT
  public:
    explicit TFLocalizaEmpGrupo(shell::TDM& dm, QWidget* owner = nullptr);

    QTableView* gridpesquisa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancela = nullptr;

    dataset::DataSet& CdsLocGrupo() { return m_cds; }
    // The current row's group and description (null and empty without rows).
    QVariant grupo() const;
    QString descricao() const;
    // Reads the groups; done on show.
    void abrir();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    int linhaAtual() const;

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
};

}  // namespace karvo::reports
