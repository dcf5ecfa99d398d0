/*
 * The entity settings window: a grid over the entities dataset and a tab of edits bound to its
 * current row, plus an organ combo filled from the organ-type file for the municipality's code.
 * The binder moves values between the edits and the current entity row. The cycle switches between
 * consult and edit, and mostraEstado follows its state signal to lock or unlock the widgets. In
 * edit mode, picking an organ writes CODAUDESP and TIPO_TCE into the row, and leaving the combo
 * fills an empty COD_UNID. Confirm validates the organ and the consolidation number, flushes the
 * edits, then asks the cycle to save.
 */
#include "config/registers/UEntidade.h"

#include "config/registers/TipoOrgao.h"
#include "forms/Botoes.h"
#include "forms/FormKeys.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Caption shared by the initial button text and the consult state; in edit state the same button
// reads "Cancelar".
const QString kFechar = QStringLiteral("Fechar");

// The court file writes the consolidation number with two digits: only up to two digits fit (empty
// is written as 00).
bool consolidacaoValida(const QString& texto) {
    // Example: " 7 " trims to "7" and passes, "051" has three characters and fails, "5a" fails on
    // the letter, and an empty text passes because the loop never runs.
    const QString t = texto.trimmed();
    if (t.size() > 2)
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The organ code of an item "code - name".
QString codigoDoItemOrgao(const QString& item) {
    // Example: "12345 - Câmara" gives "12345"; an item without " - " is returned whole, trimmed.
    const qsizetype at = item.indexOf(QStringLiteral(" - "));
    return (at < 0 ? item : item.left(at)).trimmed();
}

}  // namespace

// The binder and the cycle both work on dm.CdsEntidade(), so edits, saves and cancels all act on
// the same current row; an empty dataFolder falls back to CaminhoDB("D").
TFrmEntidade::TFrmEntidade(shell::TDM& dm, QWidget* parent, QString dataFolder)
    : Janela(parent),
      m_dm(dm),
      m_dataFolder(std::move(dataFolder)),
      m_binder(&dm.CdsEntidade()),
      m_ciclo(dm, dm.CdsEntidade()) {
    setObjectName(QStringLiteral("FrmEntidade"));
    setWindowTitle(QStringLiteral("Configurações da Entidade"));
    if (m_dataFolder.isEmpty())
        m_dataFolder = shell::CaminhoDB(QStringLiteral("D"));

    DBGrid1 = new forms::TDataGrid(&dm.CdsEntidade(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                         {QStringLiteral("NOME"), QStringLiteral("Nome da Entidade")},
                         {QStringLiteral("CODAUDESP"), QStringLiteral("Cod. Orgão")},
                         {QStringLiteral("COD_UNID"), QStringLiteral("Cód. Unid.")}});

    Paginas = new QTabWidget(this);
    auto* dados = new QWidget(Paginas);
    auto* form = new QFormLayout(dados);
    DbEmpresa = dataEdit("DbEmpresa", QStringLiteral("EMPRESA"));
    DbEmpresa->setReadOnly(true);
    DbNome = dataEdit("DbNome", QStringLiteral("NOME"));
    DbNome->setReadOnly(true);
    DbCnpj = dataEdit("DbCnpj", QStringLiteral("CGC"));
    DbEndereco = dataEdit("DbEndereco", QStringLiteral("ENDERECO"));
    DbBairro = dataEdit("DbBairro", QStringLiteral("BAIRRO"));
    DbCep = dataEdit("DbCep", QStringLiteral("CEP"));
    DbFone = dataEdit("DbFone", QStringLiteral("FONE"));
    DbFax = dataEdit("DbFax", QStringLiteral("FAX"));
    // The third argument restricts TIPO_TCE, COD_UNID and COD_TCE to digits.
    DbTipoTce = dataEdit("DbTipoTce", QStringLiteral("TIPO_TCE"), true);
    DbCodUnid = dataEdit("DbCodUnid", QStringLiteral("COD_UNID"), true);
    DbCodTce = dataEdit("DbCodTce", QStringLiteral("COD_TCE"), true);
    DbCodTce->setToolTip(QStringLiteral(
        "Informar com 00, EXCETO SE o tipo de órgão = 01(Poder Executivo) E tipo de unidade = 04 (Fundos "
        "Especiais). Neste caso, deverá ser informado o número de consolidação dos balancetes, a partir do "
        "número 51."));
    CbEnt = new QComboBox(dados);
    CbEnt->setObjectName(QStringLiteral("CbEnt"));
    CbEnt->setMinimumWidth(360);
    LblTipoOrgao = new QLabel(dados);
    LblTipoOrgao->setObjectName(QStringLiteral("LblTipoOrgao"));

    form->addRow(QStringLiteral("Entidade"), DbEmpresa);
    form->addRow(QStringLiteral("Nome"), DbNome);
    form->addRow(QStringLiteral("Orgão"), CbEnt);
    form->addRow(QStringLiteral("Tipo do Orgão"), LblTipoOrgao);
    form->addRow(QStringLiteral("CNPJ"), DbCnpj);
    form->addRow(QStringLiteral("Endereço"), DbEndereco);
    form->addRow(QStringLiteral("Bairro"), DbBairro);
    form->addRow(QStringLiteral("CEP"), DbCep);
    form->addRow(QStringLiteral("Fone"), DbFone);
    form->addRow(QStringLiteral("Fax"), DbFax);
    form->addRow(QStringLiteral("Tipo de Orgão (TCE)"), DbTipoTce);
    form->addRow(QStringLiteral("Código da Unidade"), DbCodUnid);
    form->addRow(QStringLiteral("Nº de Consolidação"), DbCodTce);
    Paginas->addTab(dados, QStringLiteral("Dados da Entidade"));

    auto botao = [this](const QString& caption, const char* name, QStyle::StandardPixmap icon) {
        return forms::botaoBarra(this, caption, QString::fromLatin1(name), icon);
    };
    BtnAlterar = botao(QStringLiteral("Alterar"), "BtnAlterar", QStyle::SP_FileDialogDetailedView);
    BtnConfirma = botao(QStringLiteral("Confirmar"), "BtnConfirma", QStyle::SP_DialogApplyButton);
    BtnFechar = botao(kFechar, "BtnFechar", QStyle::SP_DialogCloseButton);
    ui::setModeRole(BtnConfirma, ui::ModeRole::EditMode);
    ui::setModeRole(BtnFechar, ui::ModeRole::EditMode);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAlterar);
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Paginas);
    layout->addLayout(botoes);

    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
    // activated is emitted only on a user choice, so the setCurrentIndex calls in Pesquisar_Orgao
    // and BtnConfirmaClick do not run CbEntChange.
    connect(CbEnt, &QComboBox::activated, this, [this] { guarded([this] { CbEntChange(); }, this); });
    forms::onExit(CbEnt, [this] { guarded([this] { CbEntExit(); }, this); });
    // The organ list follows the grid's current entity.
    connect(DBGrid1, &forms::TDataGrid::rowChanged, this, [this] {
        guarded(
            [this] {
                // The edits are refreshed for the new row, then the combo is rebuilt from that
                // row's CODAUDESP.
                m_binder.refresh();
                Pesquisar_Orgao();
            },
            this);
    });
    connect(DBGrid1, &forms::TDataGrid::titleClicked, this, [this] { m_binder.refresh(); });
    connect(DBGrid1, &forms::TDataGrid::rowDoubleClicked, this, [this] {
        // A double-click starts editing only from consult; during an edit it is ignored so the
        // pending changes are not restarted.
        if (!m_ciclo.emEdicao())
            guarded([this] { BtnAlterarClick(); }, this);
    });
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmEntidade::~TFrmEntidade() = default;

// Each call adds a binding to m_binder, so the edit follows the field on every refresh and flush.
QLineEdit* TFrmEntidade::dataEdit(const char* name, const QString& field, bool digitsOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (digitsOnly)
        forms::acceptDigitsOnly(e);
    forms::moveFocusWithKeys(e);
    m_binder.bind(e, field);
    return e;
}

void TFrmEntidade::mostraEstado(forms::CicloCadastro::Estado estado) {
    const bool consulta = estado == forms::CicloCadastro::Estado::Consulta;
    // The combo's index is kept across the form-wide enable or disable, so the same organ stays
    // shown after the toggle.
    const int index = CbEnt->currentIndex();
    if (consulta)
        shell::ui::Desabilita(this);
    else
        shell::ui::Abilita(this);
    CbEnt->setCurrentIndex(index);
    CbEnt->setEnabled(!consulta);
    // Typing into a bound edit starts editing the row only outside consult.
    m_binder.setAutoEdit(!consulta);
    BtnFechar->setText(consulta ? kFechar : QStringLiteral("Cancelar"));
    // Re-enabled explicitly after Desabilita, because in consult it is the only way to close the
    // window.
    BtnFechar->setEnabled(true);
}

// Reopens the municipality configuration on each call and reads its first row; an empty table
// gives an empty code.
QString TFrmEntidade::codMunic() {
    DataSet& conf = m_dm.CdsCliConfMunic();
    conf.close();
    conf.open();
    conf.first();
    return conf.isEmpty() ? QString() : conf.asString(QStringLiteral("COD_MUNIC"));
}

void TFrmEntidade::FormShow() {
    // The window always opens in consult, on the first entity.
    m_ciclo.consulta();
    DataSet& entidades = m_dm.CdsEntidade();
    entidades.close();
    entidades.open();
    entidades.first();
    m_binder.refresh();
    DBGrid1->showCurrentRow();
    Paginas->setCurrentIndex(0);
    // Without the organ-type file there is no list to choose from: the user is warned and the
    // window closes.
    if (existeTipoOrgao(m_dataFolder)) {
        Pesquisar_Orgao();
        return;
    }
    MessageBox::warning(
        QStringLiteral("Atenção"),
        QStringLiteral(
            "Cadastro de TIPO DE ORGAO ainda não definido.\r\rEntre em Configurações > "
            "\"Municipio/Tipo de Orgão\" para criar a nova tabela de inserção de Códigos e volte a "
            "abrir esta janela."),
        this);
    forms::fechaJanela(this);
}

void TFrmEntidade::Pesquisar_Orgao() {
    DataSet& ent = m_dm.CdsEnt();
    ent.close();
    // The filter is cleared before loading so no earlier filter hides rows; the loop below selects
    // the municipality itself.
    ent.clearFilter();
    ent.loadFromFile(caminhoTipoOrgao(m_dataFolder));
    ent.first();
    const QString cod = codMunic();
    const DataSet& entidade = m_dm.CdsEntidade();
    const QString codAudesp = entidade.asString(QStringLiteral("CODAUDESP"));

    CbEnt->clear();
    LblTipoOrgao->clear();
    int posicao = -1;
    // Example: the municipality has organs 10, 20 and 30 and CODAUDESP is "20": three items are
    // added, posicao becomes 1 and the label shows organ 20's type.
    for (ent.first(); !ent.eof(); ent.next()) {
        if (ent.asString(QStringLiteral("CodMunicipio")) != cod)
            continue;
        CbEnt->addItem(ent.asString(QStringLiteral("CodOrgao")) + QStringLiteral(" - ") +
                       ent.asString(QStringLiteral("Orgao")));
        if (!codAudesp.isEmpty() && ent.asString(QStringLiteral("CodOrgao")) == codAudesp) {
            LblTipoOrgao->setText(ent.asString(QStringLiteral("CodTipoOrgao")) + QStringLiteral(" - ") +
                                  ent.asString(QStringLiteral("TipoOrgao")));
            posicao = CbEnt->count() - 1;
        }
    }
    // An entity with no organ gets no selection and a placeholder label.
    if (funcoes::Empty(codAudesp)) {
        CbEnt->setCurrentIndex(-1);
        LblTipoOrgao->setText(QStringLiteral("Nenhum Orgão foi escolhido..."));
        return;
    }
    // A CODAUDESP not found in the list falls back to the first item, with the label left empty,
    // or to no selection when the list is empty.
    CbEnt->setCurrentIndex(posicao >= 0 ? posicao : (CbEnt->count() > 0 ? 0 : -1));
}

bool TFrmEntidade::VerificaSeExisteOrgao() {
    const QString codigo = codigoDoItemOrgao(CbEnt->currentText());
    bool ok = false;
    // A code that is not a number is not reported as in use.
    const int orgao = codigo.toInt(&ok);
    if (!ok)
        return false;
    // The whole organ code, against every other entity.
    db::Connection& c = m_dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    // The current EMPRESA is excluded, so saving an entity with its own organ again passes; any
    // row found means another entity holds the code.
    const QVariant outra = tx.scalar(
        QStringLiteral("SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ? AND EMPRESA <> ?"),
        {orgao, m_dm.CdsEntidade().value(QStringLiteral("EMPRESA"))});
    tx.commit();
    return !outra.isNull();
}

void TFrmEntidade::CbEntChange() {
    // Outside an edit the combo choice writes nothing to the row.
    if (!emEdicao())
        return;
    const QString codigo = codigoDoItemOrgao(CbEnt->currentText());
    DataSet& ent = m_dm.CdsEnt();
    // An organ not found for this municipality leaves the row and the label unchanged.
    if (!ent.locate(QStringLiteral("CodMunicipio;CodOrgao"), {codMunic(), codigo}))
        return;
    DataSet& entidade = m_dm.CdsEntidade();
    // The row is put into edit mode first when it is still browsing, so setValue has an edit to
    // write into.
    if (entidade.state() == DataSet::State::Browse)
        entidade.edit();
    entidade.setValue(QStringLiteral("CODAUDESP"), ent.value(QStringLiteral("CodOrgao")));
    entidade.setValue(QStringLiteral("TIPO_TCE"), ent.value(QStringLiteral("CodTipoOrgao")));
    LblTipoOrgao->setText(ent.asString(QStringLiteral("CodTipoOrgao")) + QStringLiteral(" - ") +
                          ent.asString(QStringLiteral("TipoOrgao")));
    m_binder.refresh();
}

void TFrmEntidade::CbEntExit() {
    DataSet& entidade = m_dm.CdsEntidade();
    if (!emEdicao() || entidade.state() == DataSet::State::Browse)
        return;
    // Only an empty unit code is filled from the organ code, so a unit code the user typed is
    // kept.
    if (entidade.isNull(QStringLiteral("COD_UNID"))) {
        entidade.setValue(QStringLiteral("COD_UNID"), entidade.value(QStringLiteral("CODAUDESP")));
        m_binder.refresh();
    }
}

void TFrmEntidade::BtnAlterarClick() {
    // The cycle enters edit before the combo is rebuilt, so the rebuilt list reflects the row
    // being edited.
    m_ciclo.alterar();
    m_binder.refresh();
    Paginas->setCurrentIndex(0);
    DbCnpj->setFocus();
    Pesquisar_Orgao();
}

void TFrmEntidade::BtnConfirmaClick() {
    // The checks run in order: organ chosen, organ not used elsewhere, consolidation number; the
    // first failure focuses its field and stops.
    if (funcoes::Empty(CbEnt->currentText())) {
        MessageBox::critical(QStringLiteral("Erro"),
                             QStringLiteral("O campo Orgão da Entidade é de preenchimento obrigatório para "
                                            "validação dos arquivos KARVO"),
                             this);
        CbEnt->setFocus();
        return;
    }
    if (VerificaSeExisteOrgao()) {
        MessageBox::critical(
            QStringLiteral("Erro"),
            QStringLiteral("Este Código de Orgão ja esta sendo utilizado por outra Entidade. Escolha Outro!"),
            this);
        Paginas->setCurrentIndex(0);
        CbEnt->setFocus();
        return;
    }
    if (!consolidacaoValida(DbCodTce->text())) {
        MessageBox::critical(
            QStringLiteral("Erro"),
            QStringLiteral("O campo \"Nº de Consolidação\" deve ter somente números, com até dois "
                           "dígitos (de 00 a 99)."),
            this);
        Paginas->setCurrentIndex(0);
        DbCodTce->setFocus();
        return;
    }
    // The edits are written to the row before the save, so typed values that are still pending are
    // included.
    m_binder.flush();
    if (!m_ciclo.confirmar(this)) {
        m_binder.refresh();
        return;  // reported; the edit stays for another attempt
    }
    // After a save the combo keeps only the chosen item; the full list returns with
    // Pesquisar_Orgao on a row change, Alterar or Fechar.
    const QString escolhido = CbEnt->currentText();
    CbEnt->clear();
    CbEnt->addItem(escolhido);
    CbEnt->setCurrentIndex(0);
    m_binder.refresh();
}

void TFrmEntidade::BtnFecharClick() {
    // Whatever a failed save left pending is discarded with the edit; the entity stays current.
    if (!m_ciclo.cancelaOuFecha(this))
        return;
    // After a cancel, the grid returns to the current row and the combo is rebuilt from the stored
    // CODAUDESP, dropping an unsaved organ choice.
    DBGrid1->showCurrentRow();
    m_binder.refresh();
    Pesquisar_Orgao();
}

}  // namespace karvo::config
