#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "TCE - MS": the pick list of the source-of-funds groups (vsTipoPesquisa "FONGRUPO") or
// their codes ("FONCODIGO", restricted to the quoted codes of vsCriterio when given). "Confirmar"
// or a double click returns OK with the chosen row current; "Cancelar" or Esc returns Cancel.
class TFrmPesqFonteRecurso : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesqFonteRecurso(shell::TDM& dm, QWidget* parent = nullptr);

    QString vsTipoPesquisa;
    QString vsCriterio;

    QLabel* LblTitulo = nullptr;
    forms::TDataGrid* DbgPesquisa = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    dataset::DataSet& CdsPesquisa() { return m_lista; }
    // CODIGO of the chosen row.
    QString codigo() const;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_lista;
};

// "Pesquisa de Vínculos": the tree of the codes of application, one root per detail group; with
// vsCriterio (quoted detail groups) only those groups, unless the list holds a pattern. "&Incluir"
// opens the code register. A double click or Enter on a code, or "&Confirmar", returns OK; the
// caller reads vingrupo() and vincodigo().
class TFrmPesqVinculo : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesqVinculo(shell::TDM& dm, QWidget* parent = nullptr);

    QString vsCriterio;

    QLabel* LblTitulo = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* EdtPesquisa = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QCheckBox* ChkSomenteUsados = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    dataset::DataSet& CdsVinculo() { return m_codigos; }
    QString vingrupo() const;
    QString vincodigo() const;

    // Reads the codes and rebuilds the tree (the search text, the check box and the criterion).
    void CARREGA();
    // Runs whenever the window becomes active: the tree again, and the notice when the criterion
    // leaves it empty.
    void FormActivate();
    void BtnIncluirClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PEGA(QTreeWidgetItem* item);
    void confirma();

    shell::TDM& m_dm;
    dataset::DataSet m_codigos;
    bool m_carregando = false;
};

}  // namespace karvo::config
