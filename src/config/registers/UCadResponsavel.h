#pragma once

#include "forms/CicloCadastro.h"
#include "forms/DataBinder.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {
class TDateEdit;
}

namespace karvo::config {

// What the first opening imported from the entity table.
struct ImportacaoResponsaveis {
    bool feita = false;  // RESPONSAVEIS was empty and the import ran to its end
    int pessoas = 0;     // persons written
    QString erro;        // why nothing was imported (the database's reason)
};

// The persons responsible for each entity (table RESPONSAVEIS): authority, manager, payment
// authoriser, accountant, treasurer, head of finance, internal control and legal sector, with
// identity, address, mandate and, for outsourced services, the contracted firm. The court files pick
// them by their role (TIPO_RELAT). CODIGO is numbered over the whole table.
//
// " Cadastro " shows one person, " Visualizar " the searchable list. The first opening on an empty
// table imports the officers kept in TABEMPRESA, all of them or, when the database refuses one, none
// (told, and tried again at the next opening). Saves and deletes follow the register cycle; one the
// database refuses is reported ("ERRO ao Salvar o Registro: ..." / "ERRO ao Excluir o Registro: ...")
// and the edit or the row stays. Opened modally from the main menu.
class TFrmCadResponsavel : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCadResponsavel(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadResponsavel() override;

    // The import from the entity table, on its own (the window runs it on opening).
    static ImportacaoResponsaveis FazImportacaoTabEmpresa(shell::TDM& dm);
    // The next code: the highest CODIGO of the table plus one (1 for an empty table).
    static int AchaProxRegistro(shell::TDM& dm);

    dataset::DataSet& CdsResponsavel() { return m_resp; }
    dataset::DataSet& cdsLista() { return m_lista; }
    bool emEdicao() const { return m_ciclo.emEdicao(); }

    QPushButton* BitInserir = nullptr;
    QPushButton* BitAlterar = nullptr;
    QPushButton* BitExcluir = nullptr;
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;
    QPushButton* BTNOk = nullptr;
    QPushButton* BTNCANCEL = nullptr;
    QPushButton* BtnVoltar = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabCadastro = nullptr;
    QWidget* TabVisualizar = nullptr;

    QLineEdit* CodResp = nullptr;
    QLineEdit* DBEdit17 = nullptr;  // entity
    QToolButton* LocEmpresa = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QWidget* Panel4 = nullptr;
    QComboBox* ComboTipoRelat = nullptr;
    QComboBox* ComboUfCrc = nullptr;
    QWidget* Panel2 = nullptr;
    QComboBox* ComboProvimento = nullptr;
    forms::TDateEdit* DataInicio = nullptr;
    forms::TDateEdit* DataFim = nullptr;
    // The text edits by field name (NOME, CPF, EMAIL...).
    QLineEdit* campo(const QString& field) const { return m_campos.value(field); }

    QLineEdit* edPesquisar = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QComboBox* CampoFILTRO = nullptr;
    QLabel* pnMsg = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    void FormShow();
    void BitInsirirClick();
    void BitAlterarClick();
    void BTNOkClick();
    void BTNCANCELClick();
    void BitExcluirClick();
    // "<<", "<", ">", ">>".
    void NavegaRegistros(const QString& direcao);
    void DBGrid1DblClick();
    void FazSQLResponsavel(bool filtro);
    void DBEdit17Exit();
    void LocEmpresaClick();
    void DBEdit9Exit();  // CPF
    void TabClick();

    void done(int result) override;

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    QLineEdit* texto(const QString& field, bool maiusculas = true);
    void modoConsulta();
    void modoEdicao();
    void abrePessoa(const QVariant& empresa, const QVariant& codigo);
    bool pessoaCarregada() const;
    void carregaLinhaDaLista();
    void mostraNomeEntidade();
    void erro(const QString& prefixo, const QString& mensagem);
    // Why a save failed, in the user's words (a code another person of the entity already has).
    QString motivoDaFalha(const forms::CicloCadastro::Falha& falha) const;

    shell::TDM& m_dm;
    dataset::DataSet m_resp;
    dataset::DataSet m_lista;
    forms::DataBinder m_binder;
    forms::CicloCadastro m_ciclo;
    QHash<QString, QLineEdit*> m_campos;
    QList<QWidget*> m_dados;
};

}  // namespace karvo::config
