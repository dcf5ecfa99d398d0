#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace karvo::dataset {
class DataSet;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {

class TDateEdit;

// The register window: the browse and edit cycle (CicloCadastro) with its controls, built once and
// configured by each register: a title band; "Incluir", "Alterar", "Excluir" (browse mode); an edit
// panel of data-aware controls; "Confirmar" and "Fechar" (edit mode; "Fechar" reads "Cancelar" while
// editing); and the read-only grid of the table's rows, which sorts on a title click. The cycle's
// state is shown with the shell's mode switches (Desabilita, Abilita).
//
// A register window derives from it and, in its constructor, adds its controls in screen (and tab)
// order with the add* functions, each with the message shown when it is left empty; it may override
// the hooks (defaults of a new row, extra checks before saving, how the table is opened):
//
//   TFrmCadDecretoPregao::TFrmCadDecretoPregao(shell::TDM& dm, QWidget* parent)
//       : TFrmCadastroBase(dm, dm.CdsCadDecretoPregao(), QStringLiteral("Decreto ..."), parent) {
//       addEntityField(QStringLiteral("Entidade"), QStringLiteral("EMPRESA"),
//                      QStringLiteral("Campo Empresa Obrigatório!"));
//       addTextField(QStringLiteral("Número do Decreto Municipal"), QStringLiteral("NUMERO"),
//                    QStringLiteral("Campo Número Obrigatório!"), QStringLiteral("DbNumero"), true);
//       addDateField(...);
//   }
//
// Saving is the cycle's: the transaction convention of the data-entry windows. A save that fails is
// reported and keeps the window in edit mode with the edit in place, so it can be corrected and
// confirmed again; "Cancelar" then discards it. A refused delete brings the row back. The table
// needs an update table (UpdateTable) to be saved. After a save the table is read again and the
// saved row stays current, so the next "Alterar" changes that row; after "Cancelar" the row the
// user was on is current again. The entity's name (and a window's other names, mostraNomes) follow
// the current row.
class TFrmCadastroBase : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    TFrmCadastroBase(shell::TDM& dm, dataset::DataSet& table, const QString& titulo,
                     QWidget* parent = nullptr);
    ~TFrmCadastroBase() override;

    shell::TDM& dm() const { return m_dm; }
    dataset::DataSet& table() const { return m_table; }
    DataBinder& binder() { return m_binder; }
    const CicloCadastro& ciclo() const { return m_ciclo; }

    // The controls, named as the register windows name them.
    QLabel* PnTitulo = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    TDataGrid* DBGrid1 = nullptr;
    // The entity field (null when the window has none).
    QLineEdit* DbEmpresa = nullptr;
    QToolButton* LocEmpresa = nullptr;
    QLabel* LbEmpresa = nullptr;

    // Edit mode: from "Incluir" or "Alterar" to a successful "Confirmar" or "Cancelar".
    bool emEdicao() const;

    // The handlers, public so that tests drive them as the user does.
    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnConfirmaClick();
    void BtnExcluirClick();
    void BtnFecharClick();
    virtual void DbEmpresaExit();
    void LocEmpresaClick();
    void DBGrid1DblClick();

  protected:
    void primeiraExibicao() override { FormShow(); }
    // ---- configuration (from the derived constructor, in screen order)
    // The entity code with its pick button and name label ("???" until an entity is found).
    QLineEdit* addEntityField(const QString& label, const QString& field, const QString& requiredMessage);
    QLineEdit* addTextField(const QString& label, const QString& field, const QString& requiredMessage,
                            const QString& objectName, bool digitsOnly = false);
    // items: shown text and stored value.
    QComboBox* addListField(const QString& label, const QString& field,
                            const QList<QPair<QString, QString>>& items, const QString& requiredMessage,
                            const QString& objectName);
    // focusKeysMove false: Enter and the arrows keep the focus in the date (keepFocusOnKeys).
    TDateEdit* addDateField(const QString& label, const QString& field, const QString& requiredMessage,
                            const QString& objectName, bool focusKeysMove = true);
    // A control of the window's own, placed in the edit panel; bind it with binder() if it shows a
    // field. An empty requiredMessage: optional.
    void addControl(const QString& label, QWidget* control, const QString& requiredMessage = {});
    void setGridColumns(const QList<dataset::DataSetModel::Column>& columns);

    // ---- hooks
    // Opens the table on showing (default: close and open again, dropping what a previous use left).
    virtual void abreTabela();
    // Values of a new row, right after it was appended (default: none).
    virtual void novoRegistro() {}
    // Checks after the required fields; return false (having told the user) to stop the save.
    virtual bool validaRegistro() { return true; }
    // Names shown beside the codes of the current row, other than the entity's: called whenever the
    // current row changes, and on "Incluir" (default: none).
    virtual void mostraNomes() {}
    // Reads the table again (after an import wrote to it), staying on the row the user was on.
    void releTabela();

    void reject() override;

  private:
    struct Required {
        QWidget* control;
        QString message;
    };
    void addRow(const QString& label, QWidget* control);
    void mostraEstado(CicloCadastro::Estado estado);
    void modoConsulta();
    void modoEdicao();
    void focaPrimeiro();
    // The controls, the entity's name and the window's other names of the current row.
    void mostraRegistro();
    void mostraNomeEntidade();
    bool camposObrigatorios();
    static bool vazio(QWidget* control);

    shell::TDM& m_dm;
    dataset::DataSet& m_table;
    DataBinder m_binder;
    CicloCadastro m_ciclo;
    QWidget* m_painel = nullptr;
    QGridLayout* m_campos = nullptr;
    QList<Required> m_required;
    QList<QWidget*> m_ordem;
};

}  // namespace karvo::forms
