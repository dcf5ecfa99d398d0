#include "generator/engine/Driver.h"

#include "generator/engine/Writers.h"
#include "generator/engine/Zipar.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Cancel.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "shell/ErrorExplanations.h"
#include "shell/GeraKarvoSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace karvo::generator {
namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("ERRO");

QString withSeparator(QString folder) {
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

}  // namespace

std::optional<QList<qint64>> parseFiltroEmpenhos(const QString& text) {
    QList<qint64> numbers;
    if (text.trimmed().isEmpty())
        return numbers;
    static const QRegularExpression integer(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    for (const QString& part : text.split(u',')) {
        const auto match = integer.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        numbers << match.captured(1).toLongLong();
    }
    return numbers;
}

Driver::Driver(RunEnvironment environment, RunObserver& observer, RunHooks hooks)
    : m_env(std::move(environment)), m_observer(observer), m_hooks(std::move(hooks)) {}

Driver::~Driver() = default;

void Driver::requestClose() {
    if (m_run)
        m_run->requestClose();
}

void Driver::show(const QString& caption, const QString& text, MessageIcon icon) {
    m_observer.message({caption, text, icon});
}

QString Driver::besideProgram(const QString& fileName) const {
    return QDir(m_env.programFolder).filePath(fileName);
}

void Driver::programFolderProblem(const QString& text) {
    if (m_programFolderWarned)
        return;
    m_programFolderWarned = true;
    show(kAtencao,
         text + QStringLiteral(
                    "\n\nA geração continua e o log fica na aba \"Log de Erros\", mas o botão \"Log de "
                    "Erros\" do menu principal não mostrará o desta geração. Peça ao responsável pela "
                    "instalação permissão de escrita na pasta do programa (\"%1\").")
                    .arg(QDir::toNativeSeparators(m_env.programFolder)),
         MessageIcon::Warning);
}

void Driver::saveLog() {
    QString error;
    if (!m_log.save(besideProgram(logFileName()), &error))
        programFolderProblem(QStringLiteral("Não foi possível gravar o arquivo %1 na pasta do programa: %2")
                                 .arg(logFileName(), error));
}

void Driver::removeBesideProgram(const QString& fileName) {
    QFile file(besideProgram(fileName));
    if (file.exists() && !file.remove())
        programFolderProblem(QStringLiteral("Não foi possível apagar o arquivo %1 da pasta do programa: %2")
                                 .arg(fileName, file.errorString()));
}

RunOutcome Driver::BtnConfirmaClick(const RunRequest& request) {
    if (m_running)
        return {RunOutcome::Status::Refused, RunOutcome::Focus::None};
    m_running = true;
    m_programFolderWarned = false;
    m_runStarted = false;
    m_createdFolder.clear();
    m_observer.setInterrompivel(true);
    RunOutcome outcome;
    try {
        if (!liveConnection()) {
            outcome = {RunOutcome::Status::Failed, RunOutcome::Focus::None};
        } else {
            // The program asked to end: the statement under way stops, and the run with it.
            if (db::Connection* connection = m_env.connection)
                m_cancelOnEnd =
                    std::make_unique<AoEncerrar>([connection] { db::cancelOperation(*connection); });
            outcome = execute(request);
        }
    } catch (const GeracaoInterrompida&) {
        outcome = interrupt();
    } catch (...) {
        // Once the end is asked for, a failure is the cancelled statement, and there is nobody to tell.
        if (encerramentoPedido() && m_observer.interrompivel()) {
            outcome = interrupt();
        } else {
            // The run is over: an end asked for while its box is open closes the box, nothing more.
            m_observer.setInterrompivel(false);
            reportFailure();
            outcome = {RunOutcome::Status::Failed, RunOutcome::Focus::None};
        }
    }
    m_cancelOnEnd.reset();  // waits for a cancel under way
    if (m_run && m_run->hasOpenFile())
        m_run->abandonOpenFile();
    m_folderLock.reset();
    m_running = false;
    m_observer.runningChanged(false);
    return outcome;
}

bool Driver::liveConnection() {
    // The server may have restarted, or the network fallen, while the window stood idle: the run's
    // first statement would fail on the old attachment.
    if (!m_env.reconnect)
        return true;
    try {
        m_env.reconnect();
        return true;
    } catch (const db::Error& e) {
        show(kErro,
             QStringLiteral(
                 "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\n\nNão foi possível conectar à base de dados: a "
                 "geração não foi iniciada e nenhum arquivo foi gravado. Verifique se o servidor "
                 "está ligado e a rede funciona, e gere os arquivos novamente.\n\nDescrição do "
                 "problema:\n") +
                 e.text(),
             MessageIcon::Error);
        return false;
    }
}

void Driver::setMade() {
    m_observer.setInterrompivel(false);
    m_cancelOnEnd.reset();
}

RunOutcome Driver::interrupt() {
    if (m_runStarted) {
        if (m_run->hasOpenFile())
            m_run->abandonOpenFile();
        for (const QString& file : m_run->writtenFiles())
            QFile::remove(file);
    }
    // The folder this run created goes when nothing else is in it.
    if (!m_createdFolder.isEmpty())
        QDir().rmdir(m_createdFolder);
    return {RunOutcome::Status::Interrupted, RunOutcome::Focus::None};
}

void Driver::makeRunFolder(const QString& folder) {
    if (!QFileInfo::exists(folder))
        m_createdFolder = folder;
    if (!QDir().mkpath(folder))
        throw RunError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
}

void Driver::reportFailure() {
    QString file;
    if (m_run && m_run->hasOpenFile()) {
        file = m_run->Arq();
        m_run->abandonOpenFile();
    }
    const std::exception_ptr error = std::current_exception();
    QString text = shell::describeException(error).message;
    try {
        std::rethrow_exception(error);
    } catch (const db::Error& e) {
        if (e.isLockConflict())
            text = QStringLiteral(
                       "Outro usuário está alterando um registro que a geração precisa gravar, e a espera "
                       "passou do limite. O que esta etapa gravaria foi desfeito.\n\nTente gerar novamente "
                       "quando ele terminar. Se persistir o problema entre em contato com o suporte técnico, "
                       "informando o problema abaixo.\n\nDescrição do problema:\n") +
                   e.text();
        else if (e.isConnectionLost()) {
            // The server stopped or the network fell: what the folder holds is a part of the set.
            text = QStringLiteral(
                       "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\n\nA conexão com a base de dados caiu durante a "
                       "geração (servidor parado ou rede interrompida) e a geração não foi concluída: não "
                       "envie ao Tribunal os arquivos desta pasta. Quando a conexão voltar, gere os arquivos "
                       "novamente.\n\nDescrição do problema:\n") +
                   e.text();
        } else
            text.prepend(QStringLiteral("Erro no banco de dados:\n"));
    } catch (...) {
    }
    if (!file.isEmpty())
        text = QStringLiteral("Erro ao gerar o arquivo \"%1\"; ele não foi gravado.\n\n").arg(file) + text;
    show(kErro, text + QStringLiteral("\n\nGeração interrompida."), MessageIcon::Error);
}

// The request's kind, folder and commitment filter: nothing has changed when one of them refuses.
std::optional<RunOutcome> Driver::validate(const RunRequest& request) {
    using Focus = RunOutcome::Focus;
    const auto refuse = [](Focus focus) { return RunOutcome{RunOutcome::Status::Refused, focus}; };
    if (!request.kind) {
        show(kAtencao, QStringLiteral("Informe o Tipo de Geração!"), MessageIcon::Warning);
        return refuse(Focus::Kind);
    }
    const QString folder = request.outputFolder.trimmed();
    if (folder.isEmpty()) {
        show(kAtencao, QStringLiteral("Informe o caminho onde os arquivos seräo gerados!"),
             MessageIcon::Warning);
        return refuse(Focus::FolderDialog);
    }
    if (!QFileInfo(folder).isDir()) {
        show(kAtencao, QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), MessageIcon::Warning);
        return refuse(Focus::FolderDialog);
    }
    if (!parseFiltroEmpenhos(request.filtroEmpenhos)) {
        show(kAtencao,
             QStringLiteral("O filtro de empenhos aceita somente números inteiros separados por vírgula."),
             MessageIcon::Warning);
        return refuse(Focus::Filter);
    }
    return std::nullopt;
}

std::optional<RunOutcome> Driver::lockFolder(QLockFile& lock, const QString& folder) {
    lock.setStaleLockTime(0);  // a lock is stale only when its program is gone
    if (lock.tryLock(0))
        return std::nullopt;
    QString text;
    if (lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, program;
        lock.getLockInfo(&pid, &host, &program);
        text = QStringLiteral(
                   "Já existe uma geração em andamento na pasta \"%1\" (computador %2).\n\nAguarde o término "
                   "dela ou escolha outra pasta para esta geração.")
                   .arg(QDir::toNativeSeparators(folder), host.isEmpty() ? QStringLiteral("?") : host);
    } else {
        text = QStringLiteral(
                   "Não foi possível gravar na pasta \"%1\".\n\nVerifique se ela permite gravação ou "
                   "escolha outra pasta para esta geração.")
                   .arg(QDir::toNativeSeparators(folder));
    }
    show(kAtencao, text, MessageIcon::Warning);
    return RunOutcome{RunOutcome::Status::Refused, RunOutcome::Focus::FolderDialog};
}

// The run context: the request, the entity and the year of the database.
std::optional<RunOutcome> Driver::setContext(const RunRequest& request) {
    RunContext& ctx = m_run->context();
    ctx.kind = *request.kind;
    ctx.files = request.files;
    ctx.options = request.options;
    ctx.options.filtroEmpenhos = *parseFiltroEmpenhos(request.filtroEmpenhos);
    ctx.outputFolder = withSeparator(request.outputFolder.trimmed());
    ctx.entityText = request.entityText;
    ctx.entidadeEscolhida = request.entidade;
    ctx.kindText = request.kindText;
    ctx.orgao = request.orgao.trimmed();
    ctx.unidade = request.unidade.trimmed();

    db::Connection& connection = m_run->db();
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    if (ctx.kind == RunKind::Monthly) {
        ctx.codEntidade = request.entidade;
    } else {
        const QVariant code =
            transaction.scalar(QStringLiteral("SELECT Empresa FROM TABEMPRESA WHERE Tipo_Tce = '1'"));
        ctx.codEntidade = code.isNull() ? std::nullopt : std::optional<int>(code.toInt());
    }
    db::Statement client(connection, QStringLiteral("SELECT MEXER, COD_MUNIC, CONTATCE, EST FROM CADCLI"));
    client.execute(transaction);
    if (client.next()) {
        ctx.exerc = client.value(0).toString().trimmed();
        ctx.codMunic = client.value(1).toString().trimmed();
        ctx.contaTce = client.value(2).toString().trimmed();
        ctx.uf = client.value(3).toString().trimmed();
        client.close();
    }
    transaction.commit();
    // Every file name and several dates are built from the year: one that is not four digits would
    // stop the run half-way with a field's width message.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(ctx.exerc).hasMatch()) {
        show(kAtencao,
             QStringLiteral(
                 "O exercício da base de dados (campo MEXER da tabela CADCLI) é \"%1\", mas deve ter "
                 "quatro dígitos.\n\nCorrija o exercício no módulo de contabilidade e gere os arquivos "
                 "novamente.")
                 .arg(ctx.exerc),
             MessageIcon::Warning);
        return RunOutcome{RunOutcome::Status::Refused, RunOutcome::Focus::None};
    }

    const int monthNumber = request.mes.value_or(0);
    ctx.mes = monthNumber >= 1 && monthNumber <= 12
                  ? QStringLiteral("%1").arg(monthNumber, 2, 10, QLatin1Char('0'))
                  : QString();
    ctx.mesAno = ctx.mes + ctx.exerc.right(2);
    if (!ctx.mes.isEmpty() && ctx.exercNum() > 0)
        ctx.limitesDoMes(monthNumber);
    return std::nullopt;
}

// What a monthly run needs besides: the month, the entity, the organ and the unit.
std::optional<RunOutcome> Driver::monthlyRequirements() {
    using Focus = RunOutcome::Focus;
    const auto stop = [](Focus focus) { return RunOutcome{RunOutcome::Status::Refused, focus}; };
    const RunContext& ctx = m_run->ctx();
    if (ctx.mes.isEmpty()) {
        show(QString(),
             QStringLiteral("Necessário Executar a Rotina de Lançamento Mensal no Módulo \"DIÁRIO\".\n\n"
                            "Processo Cancelado!"));
        return stop(Focus::Month);
    }
    if (!ctx.codEntidade) {
        show(kAtencao, QStringLiteral("Informe o Tipo de Balancete para a geração dos Arquivos!"),
             MessageIcon::Warning);
        return stop(Focus::Entity);
    }
    if (ctx.orgao.isEmpty()) {
        show(QString(), QStringLiteral("Código do Orgão Necessário para realizar a Geração do Balancete.\n\n"
                                       "Processo Cancelado!"));
        return stop(Focus::Orgao);
    }
    if (ctx.unidade.isEmpty()) {
        show(QString(),
             QStringLiteral("Código de Unidade Necessária para realizar a Geração do Balancete.\n\n"
                            "Processo Cancelado!"));
        return stop(Focus::Unidade);
    }
    return std::nullopt;
}

RunOutcome Driver::execute(const RunRequest& request) {
    using Status = RunOutcome::Status;
    // A journal without its closing: no run.
    if (request.semFinalizacao) {
        show(QString(), QStringLiteral("Sem a finalização do diário! Geração não permitida!"));
        return {Status::Refused, RunOutcome::Focus::None};
    }
    paraSeEncerrando();
    // A new run object; the log of the last run stays until the checks that stop at once pass.
    m_run = std::make_unique<GenerationRun>(m_env, m_observer, m_hooks, m_log);
    m_runStarted = true;
    m_run->resetCounters();
    // The request.
    if (auto refused = validate(request))
        return *refused;
    // One run at a time in an output folder: two runs would delete each other's files. The lock goes
    // when the click ends, after what an interrupted run takes back.
    m_folderLock =
        std::make_unique<QLockFile>(QDir(request.outputFolder.trimmed()).filePath(folderLockName()));
    if (auto refused = lockFolder(*m_folderLock, request.outputFolder.trimmed()))
        return *refused;
    // The window's options saved.
    shell::GeraKarvoSettings settings;
    settings.caminho = request.outputFolder;
    settings.edtOrgao = request.orgao;
    settings.edtUnidade = request.unidade;
    settings.comboTipo = request.kindIndex;
    // A planning run has no entity or month chosen: the configuration windows keep preselecting the
    // last ones of a monthly run.
    const shell::GeraKarvoSettings previous = shell::GeraKarvoSettings::load(m_env.dataFolder);
    settings.comboMes = request.monthIndex >= 0 ? request.monthIndex : previous.comboMes;
    settings.comboTipoEnt = request.entityIndex >= 0 ? request.entityIndex : previous.comboTipoEnt;
    settings.checkZipar = request.options.zipar;
    settings.checkDotacao = request.options.dotacao2012;
    settings.comboDescrExtra = request.options.descrExtra;
    settings.checkFazReg93 = request.options.fazReg93;
    QString settingsError;
    if (!settings.save(m_env.dataFolder, &settingsError))
        show(kAtencao,
             QStringLiteral("Não foi possível gravar as opções em %1: %2")
                 .arg(shell::GeraKarvoSettings::fileName(), settingsError),
             MessageIcon::Warning);
    // The counters and the first tab of the window.
    m_observer.errorCountText(QStringLiteral("..."));
    m_observer.duplicateCountText(QStringLiteral("..."));
    m_observer.showFirstTab();
    // The checks that stop at once (the run context first: they read the entity and the month).
    if (auto refused = setContext(request))
        return *refused;
    if (auto message = m_hooks.checks->stopChecks(*m_run)) {
        m_observer.message(*message);
        return {Status::Stopped, RunOutcome::Focus::None};
    }
    // A new log.
    m_log.clear();
    m_observer.logChanged();
    saveLog();
    // The adjustments written to the accounting database.
    m_hooks.adjustments->FazAjustes(*m_run);
    // The checks whose findings go to the log.
    m_observer.currentFileText(QStringLiteral("Iniciando Processo..."));
    m_observer.currentRecordText(QStringLiteral("Iniciando Processo..."));
    m_hooks.checks->logChecks(*m_run);
    // Any of them an error: no run.
    if (m_run->ErrosGeral() > 0) {
        show(kErro, QStringLiteral("Existem Configurações Inválidas!"), MessageIcon::Error);
        m_observer.showLogTab(true);
        saveLog();
        return {Status::Stopped, RunOutcome::Focus::None};
    }
    // A monthly run's requirements.
    const RunContext& ctx = m_run->ctx();
    if (ctx.kind == RunKind::Monthly) {
        if (auto refused = monthlyRequirements())
            return *refused;
    }
    // The generation starts: the files beside the program go, the registries start empty.
    m_observer.runningChanged(true);
    removeBesideProgram(logFileName());
    removeBesideProgram(journalLinkFileName());
    m_hooks.registries->startGeneration(*m_run);
    int ticked = 0;
    for (const FileItem& item : ctx.files)
        ticked += item.ticked && item.enabled;
    m_run->startFileList(ticked);

    bool archived = false;
    bool comparisonKept = false;
    RunContext& context = m_run->context();
    if (ctx.kind == RunKind::Planning) {
        // The planning set, in PPA_LDO_LOA.
        context.pathTXT = ctx.outputFolder + QStringLiteral("PPA_LDO_LOA/");
        context.arqZIP = QStringLiteral("PPA_LDO_LOA");
        makeRunFolder(ctx.pathTXT);
        archived = writeSet(planningWriters());
    } else {
        // The monthly set, in BALANCETE: the month's analysis, the folder, the apportionment check,
        context.pathTXT = ctx.outputFolder + QStringLiteral("BALANCETE/");
        context.arqZIP = QStringLiteral("BALANCETE_") + ctx.mes;
        if (m_hooks.analysis->ANALISAR(*m_run))
            return {Status::Stopped, RunOutcome::Focus::None};
        makeRunFolder(ctx.pathTXT);
        if (!m_hooks.checks->apportionment(*m_run))
            return {Status::Stopped, RunOutcome::Focus::None};
        // then the month's journal and the bank-balance comparison, and the writers.
        if (ctx.options.gerarPlanoConta)
            m_hooks.registries->loadJournal(*m_run);
        if (ctx.options.marcarTodos) {
            m_hooks.registries->CriarARQ_FR_Comparativo(*m_run);
            comparisonKept = true;
        }
        archived = writeSet(monthlyWriters());
        m_hooks.registries->closeJournal(*m_run);
    }
    // An archive asked for and not made because the program is ending: the set is not whole.
    if (ctx.options.zipar && !archived)
        paraSeEncerrando();
    setMade();
    // The summary.
    m_run->stepTotal();
    summary(comparisonKept);
    // The archive finished.
    if (ctx.options.zipar)
        finishArchive(archived);
    // The run recorded.
    LOG_GERACAO_KARVO();
    m_observer.currentFileText(QString());
    m_observer.currentRecordText(QString());
    m_observer.processEvents();
    return {Status::Completed, RunOutcome::Focus::None};
}

bool Driver::writeSet(const QList<WriterEntry>& writers) {
    // With the archive asked for, the court files are compressed as they are closed, while the next
    // ones are written.
    const bool zipar = m_run->ctx().options.zipar;
    std::unique_ptr<CompactacaoAntecipada> antecipada;
    if (zipar)
        antecipada = std::make_unique<CompactacaoAntecipada>(archivePath());
    qsizetype entregues = m_run->closedFiles().size();
    for (const WriterEntry& writer : writers) {
        if (writer.write && !m_hooks.semEscritor.contains(writer.code))
            writer.write(*m_run);
        else
            m_run->writerNotAvailable(writer.code);
        if (m_run->hasOpenFile())
            throw std::logic_error(writer.name.toStdString() + " left its file open");
        if (antecipada) {
            const QStringList& fechados = m_run->closedFiles();
            for (; entregues < fechados.size(); ++entregues)
                antecipada->adiciona(fechados[entregues]);
        }
#if defined(__GLIBC__)
        // A large file's staging is freed when it ends: give it back to the system, so that the
        // next file's does not stack on top of it.
        malloc_trim(0);
#endif
    }
    return zipar && makeArchive(antecipada.get());
}

QString Driver::archivePath() const {
    const RunContext& ctx = m_run->ctx();
    return ctx.pathTXT + ctx.arqZIP + QStringLiteral(".zip");
}

// `Zipar`: this run's court files and the law documents of the run's folder.
bool Driver::makeArchive(CompactacaoAntecipada* antecipada) {
    if (m_run->closedFiles().isEmpty())
        return false;
    QStringList files = m_run->closedFiles();
    files << lawDocuments(m_run->ctx().pathTXT);
    m_archiveError.clear();
    return Zipar(archivePath(), files, &m_archiveError, {}, antecipada);
}

void Driver::summary(bool comparisonKept) {
    const RunContext& ctx = m_run->ctx();
    const bool errors = m_run->ErrosGeral() > 0;
    if (errors) {
        show(kErro, QStringLiteral("Existem Arquivos Gerados com Erro!"), MessageIcon::Error);
        m_observer.showLogTab(false);
        saveLog();
        m_observer.showLogTab(true);
    }
    bool success = !errors;
    if (ctx.kind == RunKind::Monthly && comparisonKept && m_hooks.registries->hasBalanceDivergences(*m_run)) {
        success = false;
        show(kErro, QStringLiteral("Saldo dos Arquivos Gerados com divergencias!"), MessageIcon::Error);
        m_observer.showBalanceTab(true);
        if (!m_log.isEmpty()) {
            m_observer.showLogTab(false);
            saveLog();
        }
    }
    if (!success)
        return;
    if (m_log.isEmpty()) {
        show(QStringLiteral("OK"), QStringLiteral("Arquivos Gerados com Sucesso!"), MessageIcon::Information);
    } else {
        show(QStringLiteral("Advertências"),
             QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
             MessageIcon::Warning);
        m_observer.showLogTab(false);
        saveLog();
        m_observer.showLogTab(true);
    }
}

void Driver::finishArchive(bool archived) {
    if (m_run->closedFiles().isEmpty()) {
        // Nothing was written (every file unticked, or "Fechar" before the first): no archive.
        show(kAtencao, QStringLiteral("Nenhum arquivo foi gerado; não há arquivos para zipar."),
             MessageIcon::Information);
        return;
    }
    if (!archived) {
        show(QString(), QStringLiteral("Não foi possível zipar os arquivos!!\nOs mesmos deverão ser zipados "
                                       "manualmente") +
                            QStringLiteral("\n\nMotivo: ") + m_archiveError);
        return;
    }
    // Only now, with the archive written and closed, do the text files go.
    QStringList remaining;
    for (const QString& file : m_run->closedFiles()) {
        if (QFile::exists(file) && !QFile::remove(file))
            remaining << QDir::toNativeSeparators(file);
    }
    if (QFile::exists(besideProgram(developerMarker()))) {
        for (const QString& document : lawDocuments(m_run->ctx().pathTXT))
            QFile::remove(document);
    }
    if (!remaining.isEmpty())
        show(kAtencao,
             QStringLiteral("O arquivo compactado foi gerado, mas não foi possível apagar estes arquivos de "
                            "texto da pasta da geração:\n\n%1\n\nApague-os manualmente: eles já estão dentro "
                            "do arquivo compactado.")
                 .arg(remaining.join(u'\n')),
             MessageIcon::Warning);
}

// The run record: one row of log_prestacao_contas.
void Driver::LOG_GERACAO_KARVO() {
    const RunContext& ctx = m_run->ctx();
    const QDateTime now = m_run->now();
    QString login = m_env.login;
    if (login.isEmpty())
        login = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString obs = (QStringLiteral("TIPOBAL: ") + ctx.entityText + QStringLiteral(";") +
                         QStringLiteral(" Arquivos Gerados: ") + ctx.kindText + QStringLiteral(";"))
                            .left(255);
    bool exercOk = false;
    const int exercicio = ctx.exerc.toInt(&exercOk);
    db::Transaction transaction(m_run->db());
    transaction.execute(
        // ID is left to the database (identity column).
        QStringLiteral(
            "INSERT INTO LOG_PRESTACAO_CONTAS (MODULO, EMPRESA, LOGIN, DATA, HORA, EXERCICIO, MES_REF, "
            "ESTADO, OBS) VALUES ('KARVO', ?, ?, ?, ?, ?, ?, 'MS', ?)"),
        {ctx.entidade(), login.left(20), now.date(), now.time(), exercOk ? QVariant(exercicio) : QVariant(),
         ctx.mes.isEmpty() ? QVariant() : QVariant(ctx.mesNum()), obs});
    transaction.commit();
}

}  // namespace karvo::generator
