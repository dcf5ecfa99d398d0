/*
 * Runs the generation window. Its combos and checkboxes are filled from the database and from
 * saved settings, kept consistent by the change handlers, and read back into a RunRequest for the
 * driver. FormShow is the entry point: it loads entities, settings and tab visibility.
 * ComboTipoChange, ComboTipoENTChange and Habilita_MesReferencia chain together: the run kind
 * enables or clears entity and month, the entity fills its organ and unit codes, and the entity's
 * lock date decides which months are offered. The window is the driver's RunObserver, and
 * instalaGanchosJanela adapts the hooks before the driver takes them. A close asked for during a
 * run is put off through requestClose until the run ends.
 */
#include "generator/ui/UGeraKarvo.h"

#include "generator/engine/FileLists.h"
#include "generator/registries/ComparativoFR.h"
#include "generator/ui/UAnalise.h"
#include "platform/db/Statement.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/GeraKarvoSettings.h"
#include "shell/Paths.h"
#include "shell/ProgramFolder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace karvo::generator {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// A grid whose given columns have their own background.
class ColunasColoridas : public QIdentityProxyModel {
  public:
    // Keyed by column number. Columns not in the map keep the source model's background.
    explicit ColunasColoridas(QHash<int, QColor> cores) : m_cores(std::move(cores)) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && m_cores.contains(index.column()))
            return QBrush(m_cores.value(index.column()));
        return QIdentityProxyModel::data(index, role);
    }

  private:
    QHash<int, QColor> m_cores;
};

QString osUser() {
    // Reads USER, falling back to USERNAME when USER is unset.
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

}  // namespace

RunEnvironment TFrmGeraKarvo::environment(shell::TDM& dm) {
    RunEnvironment env;
    // Points at the data module's own connection, not a copy. Because reconnect re-attaches that
    // same object in place, the pointer keeps referring to the live connection.
    env.connection = &dm.Conexao();
    // The data module keeps the program's one connection: after a drop it attaches it anew in place.
    env.reconnect = [&dm] { dm.ConexaoViva(); };
    env.programFolder = shell::programFolder();
    env.dataFolder = shell::CaminhoDB(QStringLiteral("D"));
    env.tableFolder = shell::CaminhoDB(QStringLiteral("TD"));
    env.login = osUser();
    return env;
}

QString TFrmGeraKarvo::monthItem(int month) {
    // The names are UTF-8 literals decoded with fromUtf8, which MARÇO needs. Example: month 3
    // gives "03 - MARÇO", while 0 or 13 gives an empty string.
    static const char* const names[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                        "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                        "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    if (month < 1 || month > 12)
        return {};
    return QStringLiteral("%1 - %2").arg(month, 2, 10, QChar(u'0')).arg(QString::fromUtf8(names[month - 1]));
}

TFrmGeraKarvo::TFrmGeraKarvo(RunEnvironment environment, RunHooks hooks, QWidget* parent)
    : Janela(parent), m_env(std::move(environment)) {
    // An environment without a login gets the operating system's user name.
    if (m_env.login.isEmpty())
        m_env.login = osUser();
    setAttribute(Qt::WA_DeleteOnClose);
    // Must run before the hooks are moved into the Driver, which holds them from then on.
    // WA_DeleteOnClose makes the window delete itself when closed, and the driver goes with it.
    instalaGanchosJanela(hooks, this);
    m_driver = std::make_unique<Driver>(m_env, static_cast<RunObserver&>(*this), std::move(hooks));
    // The widgets are built first, because showBalanceComparison sets DBGrid2's model and
    // connectSignals connects to the widgets.
    buildLayout();
    showBalanceComparison();
    connectSignals();
}

TFrmGeraKarvo::~TFrmGeraKarvo() = default;

void TFrmGeraKarvo::showBalanceComparison() {
    dataset::DataSet* cdsFR = m_driver->hooks().registries->CdsFR();
    // Without the registries' FR dataset, the balance grid gets no model.
    if (!cdsFR)
        return;
    m_saldos = std::make_unique<dataset::DataSetModel>(cdsFR);
    QList<dataset::DataSetModel::Column> colunas;
    for (const ComparativoFR::Coluna& c : ComparativoFR::colunasGrade())
        colunas << dataset::DataSetModel::Column{c.campo, c.titulo};
    m_saldos->setColumns(colunas);
    QHash<int, QColor> cores;
    for (int i = 0; i < colunas.size(); ++i) {
        // The tint follows the field name, so the CTB and ERRO columns keep their colours wherever
        // colunasGrade places them.
        if (colunas[i].field == u"CTB")
            cores.insert(i, QColor(0xA6, 0xCA, 0xF0));  // sky blue
        else if (colunas[i].field == u"ERRO")
            cores.insert(i, QColor(0x00, 0xFF, 0xFF));  // aqua
    }
    m_saldosGrade = std::make_unique<ColunasColoridas>(std::move(cores));
    m_saldosGrade->setSourceModel(m_saldos.get());
    // The grid shows the proxy, which passes every role through except the background of the
    // tinted columns.
    DBGrid2->setModel(m_saldosGrade.get());
}

void TFrmGeraKarvo::connectSignals() {
    // activated fires only on the user's own choice, so the setCurrentIndex calls in FormShow and
    // in the handlers do not trigger it. Those handlers call each other directly instead.
    connect(ComboTipo, &QComboBox::activated, this, [this] { ComboTipoChange(); });
    connect(ComboTipoENT, &QComboBox::activated, this, [this] { ComboTipoENTChange(); });
    connect(Sb, &QToolButton::clicked, this, [this] { SbClick(); });
    connect(CheckBoxTXT, &QCheckBox::clicked, this, [this] { CheckBoxTXTClick(); });
    connect(CheckDetalhamento, &QCheckBox::clicked, this, [this] { CheckDetalhamentoClick(); });
    for (QCheckBox* box : {CheckOrgao, CheckFazReg93, CheckGerarLicitacao, CheckGerarPlanoConta,
                           CheckFornecedorContrato, CheckCnpjCpf, CheckGerarUoc})
        connect(box, &QCheckBox::clicked, this, [this] { CheckOrgaoClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, [this] { lstArqsDblClick(); });
    // Both a click and a keyboard move of the current cell show that cell's text.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { showLogCell(index); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { showLogCell(index); });
    auto* edit1Key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11), this);
    // Active while focus is anywhere inside this window, not across the whole application.
    edit1Key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(edit1Key, &QShortcut::activated, this, [this] { toggleEdit1(); });
    auto* sqlKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    sqlKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sqlKey, &QShortcut::activated, this, [this] { toggleSqlTab(); });
}

void TFrmGeraKarvo::setTabShown(Tab tab, bool shown) {
    Paginas->setTabVisible(tab, shown);
}

void TFrmGeraKarvo::toggleEdit1() {
    Edit1->setVisible(!Edit1->isVisible());
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TFrmGeraKarvo::toggleSqlTab() {
    // Hiding the SQL tab moves to the generation tab, so the window is not left on the hidden tab.
    if (Paginas->isTabVisible(TabSql)) {
        setTabShown(TabSql, false);
        Paginas->setCurrentIndex(TabGeracao);
    } else {
        setTabShown(TabSql, true);
        Paginas->setCurrentIndex(TabSql);
    }
}

void TFrmGeraKarvo::FormShow() {
    LabDiag1->clear();
    LabDiag2->clear();
    ComboMes->clear();
    // Without TIPO_ORGAO.XML in the data folder, the window warns and closes before it queries the
    // database.
    if (!shell::fileExistsInFolder(m_env.dataFolder, QStringLiteral("TIPO_ORGAO.XML"))) {
        ui::MessageBox::warning(
            kAtencao,
            QStringLiteral("Cadastro de TIPO DE ORGAO ainda não definido.\n\nEntre em "
                           "Configurações > \"Municipio/Tipo de Orgão\" para criar a nova tabela "
                           "de inserção de Códigos e volte a abrir esta janela."),
            this);
        BtnFecharClick();
        return;
    }
    // The balance and log tabs start hidden. The SQL tab is shown again below only when the
    // developer marker exists.
    setTabShown(TabSaldos, false);
    setTabShown(TabLog, false);
    setTabShown(TabSql, false);
    Paginas->setCurrentIndex(TabGeracao);

    ComboTipoENT->clear();
    {
        db::Transaction tx(*m_env.connection, db::Transaction::Mode::ReadOnly);
        db::Statement s(*m_env.connection,
                        QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
        s.execute(tx);
        while (s.next())
            ComboTipoENT->addItem(
                funcoes::IntZero(s.value(0).toLongLong(), 4) + QStringLiteral(" - ") + s.value(1).toString(),
                s.value(0).toInt());
        tx.commit();
    }

    const shell::GeraKarvoSettings settings = shell::GeraKarvoSettings::load(m_env.dataFolder);
    EdtLocal->setText(settings.caminho);
    EdtOrgao->setText(settings.edtOrgao);
    EdtUnidade->setText(settings.edtUnidade);
    CheckZipar->setChecked(settings.checkZipar);
    CheckDotacao2012->setChecked(settings.checkDotacao);
    if (settings.comboDescrExtra >= 0 && settings.comboDescrExtra < ComboDescrExtra->count())
        ComboDescrExtra->setCurrentIndex(settings.comboDescrExtra);
    CheckFazReg93->setChecked(settings.checkFazReg93);
    // The entity first, then the run kind: a saved planning run opens with both lists cleared.
    ComboTipo->setCurrentIndex(1);
    ComboTipoChange();
    // A saved index outside the current list is ignored, leaving the first entry that
    // ComboTipoChange selected.
    if (settings.comboTipoEnt >= 0 && settings.comboTipoEnt < ComboTipoENT->count())
        ComboTipoENT->setCurrentIndex(settings.comboTipoEnt);
    ComboTipoENTChange();
    if (settings.comboTipo == 0) {
        ComboTipo->setCurrentIndex(0);
        ComboTipoChange();
    }
    // Applies the "mark all" box to the file list just rebuilt: each file is ticked or cleared,
    // and vetoed files are disabled.
    CheckBoxTXTClick();

    // When the developer marker file exists in the program folder, the two extra buttons and the
    // SQL tab are shown.
    if (QFile::exists(QDir(m_env.programFolder).filePath(Driver::developerMarker()))) {
        RzBitBtn1->setVisible(true);
        RzBitBtn2->setVisible(true);
        setTabShown(TabSql, true);
    }
}

void TFrmGeraKarvo::ComboTipoChange() {
    // Index 1 is the monthly run and index 0 is planning, the same mapping PreencheEscolheArq
    // uses.
    if (ComboTipo->currentIndex() == 1) {
        ComboTipoENT->setEnabled(true);
        // Resets entity and month to their first entries. It then refills the months, the file
        // list and the organ and unit codes for that entity.
        if (ComboTipoENT->count() > 0)
            ComboTipoENT->setCurrentIndex(0);
        ComboMes->setEnabled(true);
        if (ComboMes->count() > 0)
            ComboMes->setCurrentIndex(0);
        Habilita_MesReferencia();
        EdtOrgao->setEnabled(true);
        EdtUnidade->setEnabled(true);
        PreencheEscolheArq();
        ComboTipoENTChange();
    } else {
        // For planning, entity, month, organ and unit are cleared and disabled. request then
        // leaves the entity and month unset and sends the codes empty.
        LabDiario->clear();
        ComboTipoENT->setEnabled(false);
        ComboTipoENT->setCurrentIndex(-1);
        ComboMes->setEnabled(false);
        ComboMes->setCurrentIndex(-1);
        EdtOrgao->setEnabled(false);
        EdtOrgao->clear();
        EdtUnidade->setEnabled(false);
        EdtUnidade->clear();
        PreencheEscolheArq();
    }
}

void TFrmGeraKarvo::ComboTipoENTChange() {
    const QVariant code = ComboTipoENT->currentData();
    // With no entity selected, currentData is invalid, and organ, unit and months are left as they
    // are.
    if (!code.isValid())
        return;
    db::Transaction tx(*m_env.connection, db::Transaction::Mode::ReadOnly);
    db::Statement s(
        *m_env.connection,
        QStringLiteral("select distinct B.EMPRESA, b.codaudesp as codorgao, b.COD_UNID as codunid "
                       "from TABEMPRESA B where b.empresa = ?"));
    s.execute(tx, {code});
    // When the entity row is not found, the edits keep their previous codes.
    if (s.next()) {
        EdtOrgao->setText(funcoes::StrZero(s.value(1).toString().trimmed(), 2));
        EdtUnidade->setText(funcoes::StrZero(s.value(2).toString().trimmed(), 2));
        s.close();
    }
    tx.commit();
    // The months depend on the entity, so they are rebuilt after every entity change.
    Habilita_MesReferencia();
}

void TFrmGeraKarvo::Habilita_MesReferencia() {
    const QVariant code = ComboTipoENT->currentData();
    if (!code.isValid()) {
        ui::MessageBox::showMessage(QStringLiteral("Entidade Não Identificada!"), this);
        if (ComboMes->count() > 0)
            ComboMes->setCurrentIndex(0);
        return;
    }
    // Holds TRAVA's month. COALESCE makes it 0 when TRAVA is null, and it also stays 0 when no row
    // is found.
    int lockMonth = 0;
    QDate lock;
    {
        db::Transaction tx(*m_env.connection, db::Transaction::Mode::ReadOnly);
        db::Statement s(
            *m_env.connection,
            QStringLiteral("SELECT COALESCE(extract(month from TRAVA), 0) as MES, Trava FROM TabEmpresa "
                           "WHERE EMPRESA = ?"));
        s.execute(tx, {code});
        if (s.next()) {
            lockMonth = s.value(0).toInt();
            lock = s.value(1).toDate();
            s.close();
        }
        tx.commit();
    }
    ComboMes->clear();
    // With no lock date there is a single entry, Driver::semFinalizacao() with data 0, which
    // request turns into semFinalizacao.
    if (lockMonth == 0) {
        LabDiario->clear();
        ComboMes->addItem(Driver::semFinalizacao(), 0);
        ComboMes->setCurrentIndex(0);
        return;
    }
    LabDiario->setText(
        QStringLiteral("Diario finalizado em \"%1\"").arg(lock.toString(QStringLiteral("dd/MM/yyyy"))));
    // One entry per month up to the lock's month. A lock in April gives "01 - JANEIRO" through "04
    // - ABRIL", each with its month number as data.
    for (int month = 1; month <= lockMonth; ++month)
        ComboMes->addItem(monthItem(month), month);
    ComboMes->setCurrentIndex(0);
}

void TFrmGeraKarvo::ComboMesExit() {
    // Items start at January, so an index above 5 means July or later. For a monthly run with a
    // real month, the chart-of-accounts box is then ticked; nothing here unticks it.
    if (ComboTipo->currentIndex() == 1 && ComboMes->currentIndex() > 5 && ComboMes->currentData().toInt() > 0)
        CheckGerarPlanoConta->setChecked(true);
}

bool TFrmGeraKarvo::eventFilter(QObject* watched, QEvent* event) {
    // Runs ComboMesExit when the month combo loses focus, then lets the base class handle the
    // event as usual.
    if (watched == ComboMes && event->type() == QEvent::FocusOut)
        ComboMesExit();
    return QWidget::eventFilter(watched, event);
}

void TFrmGeraKarvo::PreencheEscolheArq() {
    CheckTXT->clear();
    const RunKind kind = ComboTipo->currentIndex() == 0 ? RunKind::Planning : RunKind::Monthly;
    // Items are created unchecked. The CheckBoxTXTClick that follows sets them from the master
    // box.
    for (const FileItem& item : fileList(kind, CheckBoxTXT->isChecked())) {
        auto* row = new QListWidgetItem(item.text, CheckTXT);
        row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        row->setCheckState(Qt::Unchecked);
    }
    CheckBoxTXTClick();
}

void TFrmGeraKarvo::CheckBoxTXTClick() {
    const bool ticked = CheckBoxTXT->isChecked();
    // The zip box follows the master box on every click, overriding the zip setting loaded in
    // FormShow.
    CheckZipar->setChecked(ticked);
    for (int i = 0; i < CheckTXT->count(); ++i) {
        QListWidgetItem* item = CheckTXT->item(i);
        // Vetoed files are unchecked and disabled whatever the master box says. They stay disabled
        // until PreencheEscolheArq rebuilds the list.
        if (isVetoed(item->text())) {
            item->setCheckState(Qt::Unchecked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        } else {
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TFrmGeraKarvo::CheckDetalhamentoClick() {
    ui::Box box;
    box.icon = QMessageBox::Question;
    box.caption = QStringLiteral("DIARIO TCE");
    box.text = QStringLiteral("Confirma adaptação da movimentação financeira, para detalhamento por fonte ?");
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.buttonTexts = {QStringLiteral("&Sim"), QStringLiteral("&Não")};
    // Only a Yes while no run is under way re-enables Confirma. A No leaves the checkbox in its
    // newly clicked state.
    if (ui::MessageBox::show(box, this) == QMessageBox::Yes && !isRunning())
        BtnConfirma->setEnabled(true);
}

void TFrmGeraKarvo::CheckOrgaoClick() {
    PanelOrgao->setVisible(CheckOrgao->isChecked());
}

void TFrmGeraKarvo::SbClick() {
    const QString folder = ui::FileDialog::getExistingDirectory(
        this, QStringLiteral("Local onde o arquivo será gerado"), EdtLocal->text());
    if (!folder.isEmpty())
        EdtLocal->setText(shell::withTrailingSlash(QDir::fromNativeSeparators(folder)));
}

void TFrmGeraKarvo::lstArqsDblClick() {
    QString location;
    try {
        // If the path cannot be resolved, the location is left empty instead of the exception
        // propagating.
        location = shell::CaminhoDB(QStringLiteral("B"));
    } catch (const std::exception&) {
        location.clear();
    }
    const GenerationRun* run = m_driver->lastRun();
    // Without an earlier run, the year part of the file name is empty.
    LabDiag1->setText(QStringLiteral("CaminhoDb: ") + location + QStringLiteral("GALM") +
                      (run ? run->ctx().exerc : QString()) + QStringLiteral(".FDB"));
    LabDiag2->setText(QStringLiteral("ConexaoDb: ") + m_env.connection->params().database);
}

void TFrmGeraKarvo::BtnFecharClick() {
    if (isRunning()) {
        // The run sees the request at its next file; the window closes when it has ended.
        m_driver->requestClose();
        m_closeAfterRun = true;
        return;
    }
    close();
}

void TFrmGeraKarvo::closeEvent(QCloseEvent* event) {
    if (isRunning()) {
        // Same deferral as BtnFecharClick: the close is ignored for now, and m_closeAfterRun
        // records that it is still pending.
        m_driver->requestClose();
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

RunRequest TFrmGeraKarvo::request() const {
    RunRequest r;
    // With no kind selected, the request keeps its default kind; the combo's text is taken anyway.
    if (ComboTipo->currentIndex() >= 0)
        r.kind = ComboTipo->currentIndex() == 0 ? RunKind::Planning : RunKind::Monthly;
    r.kindText = ComboTipo->currentText();
    if (ComboMes->currentIndex() >= 0) {
        const int month = ComboMes->currentData().toInt();
        // Month data 0 is the no-lock entry: it sets semFinalizacao and leaves mes at its default.
        r.semFinalizacao = month == 0;
        if (month > 0)
            r.mes = month;
    }
    if (ComboTipoENT->currentIndex() >= 0) {
        r.entidade = ComboTipoENT->currentData().toInt();
        r.entityText = ComboTipoENT->currentText();
    }
    r.orgao = EdtOrgao->text();
    r.unidade = EdtUnidade->text();
    r.outputFolder = EdtLocal->text();
    for (int i = 0; i < CheckTXT->count(); ++i) {
        const QListWidgetItem* item = CheckTXT->item(i);
        // Each file carries its text, whether it is ticked and whether it is enabled, so vetoed
        // files reach the driver marked as disabled.
        r.files.append(
            {item->text(), item->checkState() == Qt::Checked, item->flags().testFlag(Qt::ItemIsEnabled)});
    }
    RunOptions& o = r.options;
    o.zipar = CheckZipar->isChecked();
    o.dotacao2012 = CheckDotacao2012->isChecked();
    o.fazReg93 = CheckFazReg93->isChecked();
    o.gerarLicitacao = CheckGerarLicitacao->isChecked();
    o.gerarPlanoConta = CheckGerarPlanoConta->isChecked();
    o.fornecedorContrato = CheckFornecedorContrato->isChecked();
    o.cnpjCpf = CheckCnpjCpf->isChecked();
    o.gerarUoc = CheckGerarUoc->isChecked();
    o.detalhamento = CheckDetalhamento->isChecked();
    o.marcarTodos = CheckBoxTXT->isChecked();
    o.descrExtra = ComboDescrExtra->currentIndex();
    r.filtroEmpenhos = Edit1->text();
    // The raw combo indexes are sent too, alongside the values derived from them.
    r.kindIndex = ComboTipo->currentIndex();
    r.monthIndex = ComboMes->currentIndex();
    r.entityIndex = ComboTipoENT->currentIndex();
    return r;
}

}  // namespace karvo::generator
