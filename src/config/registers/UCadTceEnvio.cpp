/*
 * Runs the window that records which months' files each entity has sent to the TCE. The
 * constructor builds two tabs: a list tab over m_lista, showing the TCE_ENVIO rows of one state
 * and entity, and an edit tab whose fields the binder ties to the data module's shared
 * CdsTceEnvio. Every button handler runs inside guarded. FormShow reads the client's state and
 * exercise year and fills the entity combo, and choosing an entity reruns the list query. Insert,
 * change and delete open a single CdsTceEnvio row by its UF, EMPRESA, ANO and MES and pass it to
 * the register cycle, whose state signal switches the buttons and the Cadastro tab.
 */
#include "config/registers/UCadTceEnvio.h"

#include "config/registers/RelatorioTceEnvio.h"
#include "forms/Botoes.h"
#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "forms/ListaEntidades.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/Icones.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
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

// The selected row gets the highlight colour. Other rows alternate by parity, so rows 0, 2 and 4
// share one shade and rows 1, 3 and 5 the other. Text is black in every case.
forms::CellColors coresLista(const DataSet&, int row, int, bool selected) {
    if (selected)
        return {QColor(0xFF, 0xB6, 0x6C), Qt::black};
    return {row % 2 == 0 ? QColor(0xDA, 0xDA, 0xC5) : QColor(0xF9, 0xF9, 0xF7), Qt::black};
}

// Prefixes that erro() puts in front of the database's own message in the error box.
const QString kErroSalvar = QStringLiteral("ERRO ao Salvar o Registro: ");
const QString kErroExcluir = QStringLiteral("ERRO ao Excluir o Registro: ");

// The message of the exception being handled.
}  // namespace

// The binder and the cycle both work on the data module's shared CdsTceEnvio, so the edit tab
// shows whatever row that dataset stands on. m_lista is a separate dataset used only by the grid.
TFrmCadTceEnvio::TFrmCadTceEnvio(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_binder(&dm.CdsTceEnvio()), m_ciclo(dm, dm.CdsTceEnvio()) {
    setObjectName(QStringLiteral("FrmCadTceEnvio"));
    setWindowTitle(QStringLiteral("Controle de Envios ao TCE"));
    // By default the preview runs its own modal loop; setMostraPreview replaces this.
    m_mostraPreview = [](report::PreviewWindow& preview) { preview.exec(); };

    // Both parameters are bound in ComboTipoENTChange, which is the only place the list is opened.
    m_lista.setCommandText(QStringLiteral(
        "SELECT * FROM TCE_ENVIO T\nWHERE UF = :UF\nAND EMPRESA = :EMPRESA\nORDER BY UF,EMPRESA,ANO,MES"));

    auto botao = [this](const QString& caption, const char* name, QStyle::StandardPixmap icon) {
        return forms::botaoBarra(this, caption, QString::fromLatin1(name), icon);
    };
    BtnInserir = botao(QStringLiteral("&Inserir"), "BtnInserir", QStyle::SP_FileIcon);
    BtnAlterar = botao(QStringLiteral("&Alterar"), "BtnAlterar", QStyle::SP_FileDialogDetailedView);
    BtnExcluir = botao(QStringLiteral("&Excluir"), "BtnExcluir", QStyle::SP_TrashIcon);
    BtnImprimir = botao(QStringLiteral("Imprim&ir"), "BtnImprimir", QStyle::SP_DialogSaveButton);
    BtnImprimir->setIcon(ui::iconeImpressora());
    BtnOk = botao(QStringLiteral("&Ok"), "BtnOk", QStyle::SP_DialogApplyButton);
    BtnCancel = botao(QStringLiteral("&Cancelar"), "BtnCancel", QStyle::SP_DialogCancelButton);
    BtnVoltar = botao(QStringLiteral("&Voltar"), "BtnVoltar", QStyle::SP_ArrowBack);

    Paginas = new QTabWidget(this);
    TabVisualizar = new QWidget(Paginas);
    auto* tituloLista = new QLabel(QStringLiteral("Visualizar Envios ao TCE"), TabVisualizar);
    ComboTipoENT = new QComboBox(TabVisualizar);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(380);
    pnMsg = new QLabel(QStringLiteral(".: 0 Registros encontrados."), TabVisualizar);
    pnMsg->setObjectName(QStringLiteral("pnMsg"));
    Grade = new forms::TDataGrid(&m_lista, TabVisualizar);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Header clicks don't sort, so the grid keeps the query's UF, EMPRESA, ANO, MES order.
    Grade->setSortOnTitleClick(false);
    Grade->setCellStyle(&coresLista);
    Grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grade->setColumns({{QStringLiteral("UF"), {}},
                       {QStringLiteral("EMPRESA"), {}},
                       {QStringLiteral("ANO"), {}},
                       {QStringLiteral("MES"), {}},
                       {QStringLiteral("DTENVIO"), {}}});
    auto* lista = new QVBoxLayout(TabVisualizar);
    lista->addWidget(tituloLista);
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Indique a Entidade"), TabVisualizar));
    escolha->addWidget(ComboTipoENT, 1);
    lista->addLayout(escolha);
    lista->addWidget(pnMsg);
    lista->addWidget(Grade, 1);

    TabCadastro = new QWidget(Paginas);
    auto* tituloCadastro = new QLabel(QStringLiteral("Controle de Envios ao TCE"), TabCadastro);
    DbEmpresa = new QLineEdit(TabCadastro);
    DbEmpresa->setObjectName(QStringLiteral("DbEmpresa"));
    // On an insert the entity code comes from the combo, so this field is never typed into.
    DbEmpresa->setEnabled(false);
    LABELEMPRESA = new QLabel(QStringLiteral("???"), TabCadastro);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    DbAno = new QLineEdit(TabCadastro);
    DbAno->setObjectName(QStringLiteral("DbAno"));
    // Year and month accept digits only; DbMesExit checks the month range when the field is left.
    forms::acceptDigitsOnly(DbAno);
    DbMes = new QLineEdit(TabCadastro);
    DbMes->setObjectName(QStringLiteral("DbMes"));
    forms::acceptDigitsOnly(DbMes);
    DbDtEnvio = new forms::TDateEdit(TabCadastro);
    DbDtEnvio->setObjectName(QStringLiteral("DbDtEnvio"));
    for (QWidget* w : {static_cast<QWidget*>(DbEmpresa), static_cast<QWidget*>(DbAno),
                       static_cast<QWidget*>(DbMes), static_cast<QWidget*>(DbDtEnvio->edit())})
        forms::moveFocusWithKeys(w);
    // UF and VERSAO have no field: the insert and the save write them into the row directly.
    m_binder.bind(DbEmpresa, QStringLiteral("EMPRESA"));
    m_binder.bind(DbAno, QStringLiteral("ANO"));
    m_binder.bind(DbMes, QStringLiteral("MES"));
    m_binder.bind(DbDtEnvio, QStringLiteral("DTENVIO"));
    auto* empresa = new QHBoxLayout;
    empresa->addWidget(DbEmpresa);
    empresa->addWidget(LABELEMPRESA, 1);
    auto* form = new QFormLayout(TabCadastro);
    form->addRow(tituloCadastro);
    form->addRow(QStringLiteral("Empresa:"), empresa);
    form->addRow(QStringLiteral("Ano:"), DbAno);
    form->addRow(QStringLiteral("Mês:"), DbMes);
    form->addRow(QStringLiteral("Data de Envio:"), DbDtEnvio);

    // The list tab is added first, so it is the tab shown while the edit tab is hidden.
    Paginas->addTab(TabVisualizar, QStringLiteral(" Visualizar "));
    Paginas->addTab(TabCadastro, QStringLiteral(" Cadastro "));

    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BtnInserir, BtnAlterar, BtnExcluir, BtnImprimir})
        topo->addWidget(b);
    topo->addStretch(1);
    auto* base = new QHBoxLayout;
    base->addStretch(1);
    for (QPushButton* b : {BtnOk, BtnCancel, BtnVoltar})
        base->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(Paginas, 1);
    layout->addLayout(base);
    setFixedSize(640, 480);

    // activated fires only on a user's choice. FormShow's setCurrentIndex(-1) therefore does not
    // start a list query.
    connect(ComboTipoENT, &QComboBox::activated, this,
            [this] { guarded([this] { ComboTipoENTChange(); }, this); });
    connect(BtnInserir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnInserirClick(); }, this); });
    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnExcluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnExcluirClick(); }, this); });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnImprimirClick(); }, this); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }, this); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { guarded([this] { BtnCancelClick(); }, this); });
    // close() ends in done(), which drops any edit in progress.
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::close);
    // A double click while editing is ignored, so the row being edited is not replaced.
    connect(Grade, &forms::TDataGrid::rowDoubleClicked, this, [this] {
        if (!m_ciclo.emEdicao())
            guarded([this] { GradeDblClick(); }, this);
    });
    forms::onExit(DbEmpresa, [this] { guarded([this] { DbEmpresaExit(); }, this); });
    forms::onExit(DbMes, [this] { guarded([this] { DbMesExit(); }, this); });
    // Each state change of the cycle switches the window: Consulta gives the list state and hides
    // the Cadastro tab, and any other state enables Ok and Cancel.
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado estado) {
        if (estado == forms::CicloCadastro::Estado::Consulta)
            DesabilitarCampos();
        else
            HabilitarCampos();
    });

    // Starts in list state, so the Cadastro tab is hidden before the first showing.
    m_ciclo.consulta();
}

TFrmCadTceEnvio::~TFrmCadTceEnvio() = default;

void TFrmCadTceEnvio::done(int result) {
    // "&Voltar", Esc or the title bar: whatever was being edited is dropped with the datasets.
    guarded(
        [this] {
            // The cycle leaves its edit first. Then the shared CdsTceEnvio is cancelled and
            // closed, so no pending change stays in the data module after the window.
            m_ciclo.abandona();
            DataSet& envio = m_dm.CdsTceEnvio();
            envio.cancel();
            envio.close();
            m_lista.close();
        },
        this);
    QDialog::done(result);
}

// This checks whether the edit tab is offered at all, which is tab visibility, not which tab is
// current.
bool TFrmCadTceEnvio::cadastroVisivel() const {
    return Paginas->isTabVisible(Paginas->indexOf(TabCadastro));
}

// Hiding the edit tab also switches to the list, so the user is never left on a hidden tab.
void TFrmCadTceEnvio::mostraCadastro(bool visivel) {
    Paginas->setTabVisible(Paginas->indexOf(TabCadastro), visivel);
    Paginas->setCurrentWidget(visivel ? TabCadastro : TabVisualizar);
}

void TFrmCadTceEnvio::DesabilitarCampos() {
    BtnInserir->setEnabled(true);
    BtnAlterar->setEnabled(true);
    BtnExcluir->setEnabled(true);
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
    mostraCadastro(false);
    m_binder.setAutoEdit(false);
}

// This does not show the Cadastro tab; each path that begins an edit calls mostraCadastro(true)
// itself.
void TFrmCadTceEnvio::HabilitarCampos() {
    BtnInserir->setEnabled(false);
    BtnAlterar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnOk->setEnabled(true);
    BtnCancel->setEnabled(true);
    m_binder.setAutoEdit(true);
}

// When no entity is chosen (index -1, as FormShow leaves it) the result is nullopt. Otherwise it
// is the code that codigoDoItem reads from the item's text.
std::optional<int> TFrmCadTceEnvio::entidadeEscolhida() const {
    if (ComboTipoENT->currentIndex() < 0)
        return std::nullopt;
    return forms::codigoDoItem(ComboTipoENT->currentText());
}

void TFrmCadTceEnvio::erro(const QString& prefixo, const QString& mensagem) {
    MessageBox::show({QMessageBox::Critical,
                      QStringLiteral("Atenção"),
                      prefixo + mensagem,
                      QMessageBox::Ok,
                      QMessageBox::Ok,
                      {}},
                     this);
}

// Only the first row of cadcli is read. EST is upper-cased because it becomes the UF parameter and
// the UF value saved. With no row, both values are cleared and the user is told, but the window
// still opens.
void TFrmCadTceEnvio::FormShow() {
    DataSet& aux = m_dm.CdsAux2();
    aux.close();
    aux.clearParams();
    aux.setCommandText(QStringLiteral("select est,mexer from cadcli "));
    aux.open();
    aux.first();
    if (!aux.isEmpty()) {
        m_est = aux.asString(QStringLiteral("EST")).toUpper();
        m_mexer = aux.asString(QStringLiteral("MEXER"));
    } else {
        m_est.clear();
        m_mexer.clear();
        MessageBox::showMessage(QStringLiteral("UF Não Registrada na Entidade"), this);
    }
    aux.close();

    // The combo starts with no entity chosen, so the list stays closed until the user picks one.
    ComboTipoENT->clear();
    ComboTipoENT->addItems(forms::itensEntidades(m_dm));
    ComboTipoENT->setCurrentIndex(-1);
    m_lista.setConnection(&m_dm.Conexao());
    m_ciclo.consulta();
}

// Also called after a save or a delete to requery; it always switches to the list tab first.
void TFrmCadTceEnvio::ComboTipoENTChange() {
    Paginas->setCurrentWidget(TabVisualizar);
    const auto entidade = entidadeEscolhida();
    m_lista.setConnection(&m_dm.Conexao());
    m_lista.close();
    m_lista.setParam(QStringLiteral("UF"), m_est);
    // With no entity chosen, EMPRESA is bound as null. In SQL, "EMPRESA = NULL" is true for no
    // row, so the list comes back empty.
    m_lista.setParam(QStringLiteral("EMPRESA"), entidade ? QVariant(*entidade) : QVariant());
    m_lista.open();
    m_lista.first();
    Grade->showCurrentRow();
    // The text shows the requery's count, for example ".: 3 Registros encontrados.".
    pnMsg->setText(QStringLiteral(".: ") + QString::number(m_lista.recordCount()) +
                   QStringLiteral(" Registros encontrados."));
}

void TFrmCadTceEnvio::BtnInserirClick() {
    const auto entidade = entidadeEscolhida();
    if (!entidade) {
        MessageBox::showMessage(QStringLiteral("Escolher Entidade para inclusão!"), this);
        return;
    }
    // The shared dataset is reopened on fixed zero key parameters before the cycle inserts, so the
    // insert does not start from the row an earlier change or list click left open.
    DataSet& envio = m_dm.CdsTceEnvio();
    envio.close();
    envio.setParam(QStringLiteral("UF"), QStringLiteral("0"));
    envio.setParam(QStringLiteral("EMPRESA"), 0);
    envio.setParam(QStringLiteral("ANO"), 0);
    envio.setParam(QStringLiteral("MES"), 0);
    envio.open();
    m_ciclo.incluir();
    mostraCadastro(true);
    // These are written after incluir, so they land on the new row: the entity from the combo, ANO
    // from the year read at opening, and VERSAO from the build info. refresh then shows them in
    // the fields.
    envio.setValue(QStringLiteral("EMPRESA"), *entidade);
    envio.setValue(QStringLiteral("ANO"), m_mexer);
    envio.setValue(QStringLiteral("VERSAO"), shell::GetBuildInfo());
    m_binder.refresh();
    DbAno->setEnabled(true);
    DbMes->setEnabled(true);
    // Fills the entity name from the code just written. Focus goes to the month, since the entity
    // and year are already proposed.
    DbEmpresaExit();
    DbMes->setFocus();
}

void TFrmCadTceEnvio::DbEmpresaExit() {
    // An empty code leaves the label as it was. A code nomeEntidade doesn't find blanks the label
    // through value_or.
    if (DbEmpresa->text().isEmpty())
        return;
    LABELEMPRESA->setText(forms::nomeEntidade(m_dm, DbEmpresa->text()).value_or(QString()));
}

void TFrmCadTceEnvio::DbMesExit() {
    bool ok = false;
    const int mes = DbMes->text().trimmed().toInt(&ok);
    // An empty month is left for the save to report.
    if (!ok || (mes >= 1 && mes <= 12))
        return;
    MessageBox::showMessage(QStringLiteral("Mês Inválido"), this);
    // The cleared text is pushed into the row at once, so the save cannot keep the rejected month.
    DbMes->clear();
    m_binder.commitControl(DbMes);
}

bool TFrmCadTceEnvio::abreLinhaDaLista() {
    // Needs an open list positioned on a row (recNo >= 0). The shared dataset is then reopened on
    // that row's four key columns.
    if (!m_lista.isActive() || m_lista.recNo() < 0)
        return false;
    DataSet& envio = m_dm.CdsTceEnvio();
    envio.close();
    envio.setParam(QStringLiteral("UF"), m_lista.value(QStringLiteral("UF")));
    envio.setParam(QStringLiteral("EMPRESA"), m_lista.value(QStringLiteral("EMPRESA")));
    envio.setParam(QStringLiteral("ANO"), m_lista.value(QStringLiteral("ANO")));
    envio.setParam(QStringLiteral("MES"), m_lista.value(QStringLiteral("MES")));
    envio.open();
    envio.first();
    return true;
}

void TFrmCadTceEnvio::editaAberto() {
    // Enters a change only when the cycle has a current row, so a key that matched nothing leaves
    // the window in list state.
    if (!m_ciclo.temRegistroAtual())
        return;
    m_ciclo.alterar();
    mostraCadastro(true);
    m_binder.refresh();
    DbEmpresaExit();
    // Only the date of sending changes.
    DbAno->setEnabled(false);
    DbMes->setEnabled(false);
    DbDtEnvio->setFocus();
}

void TFrmCadTceEnvio::GradeDblClick() {
    if (abreLinhaDaLista())
        editaAberto();
}

void TFrmCadTceEnvio::BtnAlterarClick() {
    if (!entidadeEscolhida()) {
        MessageBox::showMessage(QStringLiteral("Escolher Entidade para alteração!"), this);
        return;
    }
    // The row selected in the list; without one, the row last opened or saved.
    abreLinhaDaLista();
    // Runs even when no list row was opened. It then works on whatever CdsTceEnvio already holds,
    // or does nothing if that dataset has no current row.
    editaAberto();
}

QString TFrmCadTceEnvio::motivoDaFalha(const forms::CicloCadastro::Falha& falha) const {
    // Any failure except a repeated key returns the database's own message. For a repeated key the
    // month is zero-padded to two digits, so MES 3 is shown as "03".
    if (!falha.chaveRepetida())
        return falha.mensagem();
    const DataSet& envio = m_dm.CdsTceEnvio();
    return QStringLiteral(
               "O envio do mês %1/%2 desta entidade já está registrado. Para mudar a sua data "
               "de envio, escolha-o na lista e use \"Alterar\".")
        .arg(envio.asInt(QStringLiteral("MES")), 2, 10, QChar(u'0'))
        .arg(envio.asString(QStringLiteral("ANO")));
}

void TFrmCadTceEnvio::BtnOkClick() {
    // The entity is checked before the cycle starts a save. UF has no field, so the save hook
    // writes it from the state read at opening.
    if (funcoes::Empty(DbEmpresa->text())) {
        MessageBox::showMessage(QStringLiteral("Código da Empresa precisa ser Informado!"), this);
        DbEmpresa->setFocus();
        return;
    }
    const bool gravado = m_ciclo.gravaEdicao(
        m_binder, [this] { m_dm.CdsTceEnvio().setValue(QStringLiteral("UF"), m_est); },
        [this](const forms::CicloCadastro::Falha& falha) { erro(kErroSalvar, motivoDaFalha(falha)); });
    // A refused save has already been reported by the callback; the edit state and the typed
    // values stay for another attempt.
    if (!gravado)
        return;
    const DataSet& envio = m_dm.CdsTceEnvio();
    // The saved key is taken before the list is requeried, then used to find the same row among
    // the new results.
    const QVariantList salvo{envio.value(QStringLiteral("UF")), envio.value(QStringLiteral("EMPRESA")),
                             envio.value(QStringLiteral("ANO")), envio.value(QStringLiteral("MES"))};
    // Year and month are enabled again for a later insert, because a change disables them.
    DbAno->setEnabled(true);
    DbMes->setEnabled(true);
    ComboTipoENTChange();
    // The saved sending stays the list's row: "&Alterar" opens the list's row.
    if (m_lista.locate(QStringLiteral("UF;EMPRESA;ANO;MES"), salvo))
        Grade->showCurrentRow();
}

void TFrmCadTceEnvio::BtnExcluirClick() {
    if (!entidadeEscolhida()) {
        MessageBox::showMessage(QStringLiteral("Escolher Entidade para exclusão!"), this);
        return;
    }
    // From the list tab, the selected row is opened and put into change, so the cycle has a row to
    // delete and a No answer can cancel back to list state. From the Cadastro tab, the row being
    // edited is the one deleted.
    if (Paginas->currentWidget() == TabVisualizar && abreLinhaDaLista() && m_ciclo.temRegistroAtual()) {
        m_ciclo.alterar();
        m_binder.refresh();
    }
    const auto resposta = MessageBox::show({QMessageBox::Information,
                                            QStringLiteral("CONTROLE TCE"),
                                            QStringLiteral("Confirma exclusão do registro ?"),
                                            QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::NoButton,
                                            {}},
                                           this);
    // Only Yes deletes: closing the question by its title bar is no answer.
    if (resposta != QMessageBox::Yes) {
        m_ciclo.cancelar();
        return;
    }
    // With no current row the question is still asked but nothing is deleted. The window then
    // returns to list state and requeries.
    if (m_ciclo.temRegistroAtual()) {
        // Refused: the row is still in the table, back in the list.
        if (!m_ciclo.excluir(
                [this](const forms::CicloCadastro::Falha& falha) { erro(kErroExcluir, falha.mensagem()); }))
            return;
        LABELEMPRESA->clear();
        MessageBox::showMessage(QStringLiteral("Controle de Envio excluído com Sucesso!"), this);
    }
    m_ciclo.consulta();
    ComboTipoENTChange();
}

void TFrmCadTceEnvio::BtnCancelClick() {
    // Cancel undoes the edit through the cycle and enables year and month again, since a change
    // disabled them.
    m_ciclo.cancelar();
    DbAno->setEnabled(true);
    DbMes->setEnabled(true);
    LABELEMPRESA->clear();
}

void TFrmCadTceEnvio::BtnImprimirClick() {
    report::RowsPipeline linhas;
    // The report's rows come from RelatorioTceEnvio over the data module, not from the filtered
    // list on screen.
    RelatorioTceEnvio::leLinhas(m_dm, linhas);
    QString aviso;
    // The footer is read from the file CaminhoDB gives for "D". A reading problem is shown as a
    // warning, but the report is still built.
    const forms::RodapeRelatorio rodape =
        forms::leRodapeRelatorio(shell::CaminhoDB(QStringLiteral("D")), &aviso);
    if (!aviso.isEmpty())
        MessageBox::warning(QStringLiteral("Atenção"), aviso, this);
    const std::unique_ptr<report::Report> relatorio =
        RelatorioTceEnvio::monta(&linhas, forms::leDadosCliente(m_dm), rodape);
    report::PreviewOptions opcoes;
    opcoes.continuous = true;
    opcoes.zoomPercent = 100;
    opcoes.fileName = QStringLiteral("CONTROLE DE ENVIO AO TCE");
    // The preview gets the finished run, continuous at 100% zoom, under the given file name;
    // m_mostraPreview decides how it is shown.
    report::PreviewWindow preview(relatorio->run(), opcoes, this);
    m_mostraPreview(preview);
}

}  // namespace karvo::config
