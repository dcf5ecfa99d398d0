/*
 * Sets the installation's municipality and maintains the list of organs stored as a file. The
 * municipality list is filled from the court table in the table folder. The organ rows in m_orgaos
 * are shown in the grid and, through the binder, in the edits. The register cycle, with file
 * guarding, drives the rows, and its estadoMudou signal switches between modoConsulta and
 * modoEdicao. Choosing a municipality writes COD_MUNIC through confirmChanges and rebuilds the
 * organs with FazTipoORGAO. Confirming or deleting posts the change through the cycle and then
 * rewrites the file with GravaXML.
 */
#include "config/registers/UMunicipio.h"

#include "config/registers/TipoOrgao.h"
#include "forms/Botoes.h"
#include "forms/FormKeys.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFechar = QStringLiteral("Fecha&r");
const QString kCancelar = QStringLiteral("Cancela&r");

void aviso(const QString& texto, QWidget* parent) {
    MessageBox::show({QMessageBox::Warning, kAtencao, texto, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

void informacao(const QString& texto, QWidget* parent) {
    MessageBox::show(
        {QMessageBox::Information, QStringLiteral("Informação"), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
        parent);
}

}  // namespace

// Static, so it outlives a window: a reopened window starts from the last index chosen or found.
// FormShow sets it when the stored code matches an item, ComboMUNChange sets it from the user's
// choice, and a failed save restores the previous value.
int TFrmMunicipio::IndiceComboMun = 0;

// An empty dataFolder falls back to CaminhoDB "D", and an empty tableFolder to CaminhoDB "TD".
TFrmMunicipio::TFrmMunicipio(shell::TDM& dm, QWidget* parent, QString dataFolder, QString tableFolder)
    : Janela(parent),
      m_dm(dm),
      m_dataFolder(std::move(dataFolder)),
      m_tableFolder(std::move(tableFolder)),
      m_binder(&m_orgaos),
      m_ciclo(dm, m_orgaos, forms::CicloCadastro::Guarda::Arquivo) {
    setObjectName(QStringLiteral("FrmMunicipio"));
    setWindowTitle(QStringLiteral("Configuração do Código do Municipio e dos Tipos de Orgãos"));
    if (m_dataFolder.isEmpty())
        m_dataFolder = shell::CaminhoDB(QStringLiteral("D"));
    if (m_tableFolder.isEmpty())
        m_tableFolder = shell::CaminhoDB(QStringLiteral("TD"));

    ComboMUN = new QComboBox(this);
    ComboMUN->setObjectName(QStringLiteral("ComboMUN"));
    ComboMUN->setMinimumWidth(320);

    auto edit = [this](const char* name, const QString& field) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        forms::moveFocusWithKeys(e);
        m_binder.bind(e, field);
        return e;
    };
    EdCodMunicipio = edit("EdCodMunicipio", QStringLiteral("CodMunicipio"));
    EdMunicipio = edit("EdMunicipio", QStringLiteral("Municipio"));
    EdCodOrgao = new QLineEdit(this);
    EdCodOrgao->setObjectName(QStringLiteral("EdCodOrgao"));
    // Only the organ code is limited to digits, so it is built outside the edit helper.
    forms::acceptDigitsOnly(EdCodOrgao);
    forms::moveFocusWithKeys(EdCodOrgao);
    m_binder.bind(EdCodOrgao, QStringLiteral("CodOrgao"));
    EdOrgao = new QLineEdit(this);
    EdOrgao->setObjectName(QStringLiteral("EdOrgao"));
    forms::moveFocusWithKeys(EdOrgao);
    // Upper case as typed (before the binder writes the text).
    connect(EdOrgao, &QLineEdit::textEdited, EdOrgao, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is saved first and restored after
        // the text is upper-cased.
        const int cursor = EdOrgao->cursorPosition();
        EdOrgao->setText(text.toUpper());
        EdOrgao->setCursorPosition(cursor);
    });
    m_binder.bind(EdOrgao, QStringLiteral("Orgao"));
    ComboTipoOrgao = new QComboBox(this);
    ComboTipoOrgao->setObjectName(QStringLiteral("ComboTipoOrgao"));
    // The combo keeps the order of tiposOrgao and starts with no selection. BtnConfirmaClick later
    // takes the type code and description back out of the selected text.
    for (const TipoOrgao& t : tiposOrgao())
        ComboTipoOrgao->addItem(t.item);
    ComboTipoOrgao->setCurrentIndex(-1);

    const forms::BotoesCiclo botoes = forms::botoesCiclo(this, kFechar);
    BtnIncluir = botoes.incluir;
    BtnAlterar = botoes.alterar;
    BtnExcluir = botoes.excluir;
    BtnConfirma = botoes.confirma;
    BtnFechar = botoes.fechar;

    DBGrid1 = new forms::TDataGrid(&m_orgaos, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("CodMunicipio"), QStringLiteral("Cód. Munic.")},
                         {QStringLiteral("Municipio"), QStringLiteral("Municipio")},
                         {QStringLiteral("CodOrgao"), QStringLiteral("Cód. Orgão")},
                         {QStringLiteral("Orgao"), QStringLiteral("Descrição do Orgão")},
                         {QStringLiteral("CodTipoOrgao"), QStringLiteral("Tipo Orgão")},
                         {QStringLiteral("TipoOrgao"), QStringLiteral("Descrição do Tipo do Orgão")}});

    auto* form = new QFormLayout;
    // The installation's municipality, apart from the municipality of the organ row below.
    form->addRow(QStringLiteral("Municipio da Instalação"), ComboMUN);
    form->addRow(QStringLiteral("Código do Municipio"), EdCodMunicipio);
    form->addRow(QStringLiteral("Municipio"), EdMunicipio);
    form->addRow(QStringLiteral("Código do Orgão"), EdCodOrgao);
    form->addRow(QStringLiteral("Descrição do Orgão"), EdOrgao);
    form->addRow(QStringLiteral("Tipo de Orgão"), ComboTipoOrgao);
    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir})
        topo->addWidget(b);
    topo->addStretch(1);
    auto* base = new QHBoxLayout;
    base->addStretch(1);
    base->addWidget(BtnConfirma);
    base->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(base);  // the bottom bar, under the grid
    resize(820, 600);

    // activated fires only for the user's choice, so the setCurrentIndex calls in
    // selecionaMunicipio never start a save.
    connect(ComboMUN, &QComboBox::activated, this, [this] { guarded([this] { ComboMUNChange(); }, this); });
    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnIncluirClick(); }, this); });
    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnExcluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnExcluirClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
    // A row change and a click both refresh the edits and the type combo, which the binder does
    // not fill.
    connect(DBGrid1, &forms::TDataGrid::rowChanged, this, [this] { DBGrid1CellClick(); });
    connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });
    connect(DBGrid1, &forms::TDataGrid::titleClicked, this, [this] { m_binder.refresh(); });
    connect(DBGrid1, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmMunicipio::~TFrmMunicipio() = default;

// The configuration dataset is reopened on every call, so it returns the code as currently stored.
// It returns an empty string when there is no row.
QString TFrmMunicipio::codMunic() {
    DataSet& conf = m_dm.CdsCliConfMunic();
    conf.close();
    conf.open();
    conf.first();
    return conf.isEmpty() ? QString() : conf.asString(QStringLiteral("COD_MUNIC"));
}

// An index past the list gives no selection and empty text. The text is split at " - ", so "10 -
// NORTE" gives {"10", "NORTE"}; text without the separator becomes the code, with an empty name.
void TFrmMunicipio::selecionaMunicipio() {
    ComboMUN->setCurrentIndex(IndiceComboMun < ComboMUN->count() ? IndiceComboMun : -1);
    const QString item = ComboMUN->currentText();
    const qsizetype at = item.indexOf(QStringLiteral(" - "));
    m_municipio = at < 0 ? QStringList{item, QString()} : QStringList{item.left(at), item.mid(at + 3)};
}

void TFrmMunicipio::mostraEstado(forms::CicloCadastro::Estado estado) {
    if (estado == forms::CicloCadastro::Estado::Consulta)
        modoConsulta();
    else
        modoEdicao();
}

void TFrmMunicipio::modoConsulta() {
    shell::ui::Desabilita(this);
    m_binder.setAutoEdit(false);
    selecionaMunicipio();
    BtnFechar->setEnabled(true);
    BtnFechar->setText(kFechar);
    m_binder.refresh();
    DBGrid1->showCurrentRow();
}

// The municipality list stays off while an organ row is edited; BtnFechar's text switches to
// cancelling.
void TFrmMunicipio::modoEdicao() {
    shell::ui::Abilita(this);
    // The municipality is chosen once, while none is configured.
    ComboMUN->setEnabled(false);
    BtnFechar->setText(kCancelar);
    m_binder.setAutoEdit(true);
}

void TFrmMunicipio::FormShow() {
    ComboMUN->clear();
    const QString cod = codMunic();
    DataSet tribunal;
    tribunal.loadFromFile(QDir(m_tableFolder).filePath(kTabelaMunicipioOrgaos));
    QString anterior;
    bool primeiro = true;
    // An item is added only when the code differs from the previous row's, so codes 10, 10, 20, 10
    // give three items. When the stored code appears more than once in the list, the index points
    // to the last matching item.
    for (tribunal.first(); !tribunal.eof(); tribunal.next()) {
        const QString codigo = tribunal.asString(QStringLiteral("CodMunicipio"));
        if (primeiro || codigo != anterior) {
            ComboMUN->addItem(codigo + QStringLiteral(" - ") +
                              tribunal.asString(QStringLiteral("Municipio")));
            if (codigo == cod)
                IndiceComboMun = ComboMUN->count() - 1;
        }
        anterior = codigo;
        primeiro = false;
    }
    m_ciclo.consulta();

    if (funcoes::Empty(cod)) {
        MessageBox::warning(
            kAtencao, QStringLiteral("Escolha um Municipio para listar as Opções ja cadastradas!"), this);
        // Only the municipality list is for use; no organ row is being edited.
        shell::ui::Abilita(this);
        BtnFechar->setEnabled(true);
        BtnConfirma->setEnabled(false);
        ComboMUN->setEnabled(true);
        ComboMUN->setFocus();
        return;
    }
    FazTipoORGAO();
}

// Rebuilds m_orgaos from the files for the stored municipality, then shows the first state of the
// edits and grid.
void TFrmMunicipio::FazTipoORGAO() {
    config::FazTipoORGAO(m_orgaos, m_dataFolder, m_tableFolder, codMunic());
    m_binder.refresh();
    DBGrid1->showCurrentRow();
}

void TFrmMunicipio::ComboMUNChange() {
    if (ComboMUN->currentIndex() < 0)
        return;
    const int anterior = IndiceComboMun;
    IndiceComboMun = ComboMUN->currentIndex();
    selecionaMunicipio();
    bool ok = false;
    // When the code part is not a number, ok is false and apply runs no UPDATE.
    const int codigo = m_municipio.value(0).trimmed().toInt(&ok);

    shell::PendingChanges gravar;
    // hasChanges always reports true, so confirmChanges always runs apply.
    gravar.hasChanges = [] { return true; };
    gravar.apply = [ok, codigo](db::Transaction& tx) {
        dataset::ApplyResult r;
        const qint64 linhas =
            ok ? tx.execute(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = ?"), {codigo}) : 0;
        // When no row is updated, whether because of a bad code or an empty CADCLI, the result
        // counts as one failure with "Registro não encontrado.", which AvisaFalha reports.
        if (linhas > 0) {
            r.applied = 1;
        } else {
            r.failed = 1;
            r.failures.push_back(
                {dataset::ChangeKind::Update, {}, db::Error({QStringLiteral("Registro não encontrado.")})});
        }
        return r;
    };
    const shell::ConfirmResult r = shell::confirmChanges(m_dm, gravar);
    if (!r.committed) {
        IndiceComboMun = anterior;
        shell::ui::AvisaFalha(QStringLiteral("Erro ao Gravar o Registro do Municipio!"), r, this);
        return;
    }
    m_ciclo.consulta();
    FazTipoORGAO();
}

// Clears the combo when the dataset is closed, when there is no current row outside an insert, or
// when the type is null. Otherwise posicaoTipoOrgao maps the stored code to its combo index.
void TFrmMunicipio::mostraTipo() {
    const DataSet& o = m_orgaos;
    if (!o.isActive() || (o.recNo() < 0 && o.state() != DataSet::State::Insert) ||
        o.isNull(QStringLiteral("CodTipoOrgao"))) {
        ComboTipoOrgao->setCurrentIndex(-1);
        return;
    }
    ComboTipoOrgao->setCurrentIndex(posicaoTipoOrgao(o.asInt(QStringLiteral("CodTipoOrgao"))));
}

void TFrmMunicipio::DBGrid1CellClick() {
    m_binder.refresh();
    mostraTipo();
}

// The new row takes its municipality from m_municipio, the installation's choice, and those two
// edits are locked so it cannot be changed.
void TFrmMunicipio::BtnIncluirClick() {
    m_ciclo.incluir();
    m_orgaos.setValue(QStringLiteral("CodMunicipio"), m_municipio.value(0));
    m_orgaos.setValue(QStringLiteral("Municipio"), m_municipio.value(1));
    m_binder.refresh();
    EdCodMunicipio->setEnabled(false);
    EdMunicipio->setEnabled(false);
    ComboTipoOrgao->setCurrentIndex(-1);
    EdCodOrgao->setFocus();
}

void TFrmMunicipio::BtnAlterarClick() {
    if (!m_orgaos.isActive() || m_orgaos.isEmpty()) {
        MessageBox::show({QMessageBox::Information,
                          QStringLiteral("Informação"),
                          QStringLiteral("Não existem registros para alterar!!!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         nullptr);
        return;
    }
    m_ciclo.alterar();
    m_binder.refresh();
    mostraTipo();
    EdCodMunicipio->setEnabled(false);
    EdMunicipio->setEnabled(false);
    EdCodOrgao->setFocus();
}

// vazio is true for a missing value; only then does this warn, focus and return false.
bool TFrmMunicipio::exige(QWidget* focus, bool vazio, const QString& campo) {
    if (!vazio)
        return true;
    aviso(QStringLiteral("Campo \"") + campo + QStringLiteral("\" Obrigatório!!!"), this);
    focus->setFocus();
    return false;
}

void TFrmMunicipio::BtnConfirmaClick() {
    using funcoes::Empty;
    if (!exige(EdCodOrgao, Empty(EdCodMunicipio->text()), QStringLiteral("Código do Municipio")) ||
        !exige(EdCodOrgao, Empty(EdMunicipio->text()), QStringLiteral("Municipio")) ||
        !exige(EdCodOrgao, Empty(EdCodOrgao->text()), QStringLiteral("Código do Orgão")) ||
        !exige(EdOrgao, Empty(EdOrgao->text()), QStringLiteral("Descrição do Orgão")) ||
        !exige(ComboTipoOrgao, ComboTipoOrgao->currentIndex() < 0, QStringLiteral("Tipo de Orgão")))
        return;
    // The duplicate check runs only for inserts, against the codes already saved in the data
    // folder; an altered row keeps its own code unchecked.
    if (m_orgaos.state() == DataSet::State::Insert && codigoOrgaoGravado(m_dataFolder, EdCodOrgao->text())) {
        aviso(QStringLiteral("O Código do Orgão informado ja existe no Cadastro!!!"), this);
        EdCodOrgao->setFocus();
        return;
    }
    if (m_ciclo.emEdicao()) {
        m_binder.flush();
        const QString item = ComboTipoOrgao->currentText();
        // For an item text of the form "NN - DESCR", the code is the first two characters and the
        // description runs from index 5 on, with trailing blanks trimmed.
        m_orgaos.setValue(QStringLiteral("CodTipoOrgao"), item.left(2));
        m_orgaos.setValue(QStringLiteral("TipoOrgao"), funcoes::RTrim(item.mid(5)));
        m_ciclo.confirmar(this);  // posts the row; the file is written below
        ComboTipoOrgao->setCurrentIndex(-1);
    }
    // The file is rewritten from m_orgaos whether or not a row was posted just above, and the
    // success message follows in both cases.
    GravaXML(m_orgaos, m_dataFolder);
    informacao(QStringLiteral("Registro Gravado com Sucesso!!!"), this);
    BtnFechar->setText(kFechar);
    BtnFechar->setEnabled(true);
}

void TFrmMunicipio::BtnExcluirClick() {
    if (!m_orgaos.isActive() || m_orgaos.isEmpty()) {
        MessageBox::warning(kAtencao, QStringLiteral("Não há Registros para Excluir!"), this);
        return;
    }
    if (!forms::confirmaExclusao(this))
        return;
    // The row is removed through the cycle, and the file is rewritten at once so that it matches
    // the dataset.
    m_ciclo.excluir();
    GravaXML(m_orgaos, m_dataFolder);
    ComboTipoOrgao->setCurrentIndex(-1);
    informacao(QStringLiteral("Registro Excluído com Sucesso!!!"), this);
    BtnFechar->setText(kFechar);
    m_binder.refresh();
    DBGrid1->showCurrentRow();
}

void TFrmMunicipio::BtnFecharClick() {
    // The same button closes in browse mode and cancels during an edit. Its text is set by
    // modoConsulta and modoEdicao, and the cycle makes the choice.
    m_ciclo.cancelaOuFecha(this);
}

}  // namespace karvo::config
