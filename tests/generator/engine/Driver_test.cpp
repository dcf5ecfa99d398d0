// The run driver: its refusals, a planning and a monthly run (subfolder, archive, LOG_ERROS.XML
// and the run record), and the faults it must not repeat. The call sites of the checks,
// adjustments, analysis and registries: DriverHooks_test.cpp.
#include "DriverFixture.h"
#include "generator/engine/Writers.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// ---- the court's order ----------------------------------------------------------------------

QStringList writerNames(const QList<WriterEntry>& writers) {
    // Keeps the list's order, so the comparisons below check the order as well as the members.
    QStringList names;
    for (const WriterEntry& w : writers)
        names << w.name;
    return names;
}

TEST(Writers, AllFiftyTwoAreRegisteredInTheCourtsOrder) {
    // Written out by hand: the planning set ends with DSP, the monthly set with CTB.
    const QStringList planning{"ANEXO_I_IDE", "ANEXO_I_ORGAO", "ANEXO_I_ISI", "ANEXO_I_UOC",
                               "ANEXO_I_LPP", "ANEXO_I_PRO",   "ANEXO_I_AMP", "ANEXO_I_LDO",
                               "ANEXO_I_LOC", "ANEXO_I_REC",   "ANEXO_I_DSP"};
    const QStringList monthly{
        "ANEXO_II_IDE", "ANEXO_II_ORGAO", "ANEXO_II_ISI", "ANEXO_II_UOC", "ANEXO_II_REC", "ANEXO_II_ARE",
        "ANEXO_II_AOC", "ANEXO_II_COB",   "ANEXO_II_EMP", "ANEXO_II_ANL", "ANEXO_II_EOC", "ANEXO_II_LQD",
        "ANEXO_II_ALQ", "ANEXO_II_EXT",   "ANEXO_II_AEX", "ANEXO_II_OPS", "ANEXO_II_AOP", "ANEXO_II_RSP",
        "ANEXO_II_CON", "ANEXO_II_CVC",   "ANEXO_II_ECL", "ANEXO_II_DFR", "ANEXO_II_DIC", "ANEXO_II_DCL",
        "ANEXO_II_PAR", "ANEXO_II_PCT",   "ANEXO_II_BLC", "ANEXO_II_TRB", "ANEXO_II_TFR", "ANEXO_II_AAL",
        "ANEXO_II_ABL", "ANEXO_II_ARP",   "ANEXO_II_DMR", "ANEXO_II_DSI", "ANEXO_II_HBL", "ANEXO_II_HML",
        "ANEXO_II_JGL", "ANEXO_II_LNC",   "ANEXO_II_PRL", "ANEXO_II_RPL", "ANEXO_II_CTB"};
    EXPECT_EQ(writerNames(planningWriters()), planning);
    EXPECT_EQ(writerNames(monthlyWriters()), monthly);
    // 11 planning writers plus 41 monthly ones make the 52 of the test's name.
    EXPECT_EQ(planning.size() + monthly.size(), 52);
    // Every writer finds its item in the file list of its set.
    for (const auto& [kind, writers] :
         {std::pair{RunKind::Planning, planningWriters()}, std::pair{RunKind::Monthly, monthlyWriters()}}) {
        QStringList codes;
        // The first three characters of each listed item's text are matched against the first
        // three characters of each writer's code, and the counts must agree.
        for (const FileItem& item : fileList(kind, true))
            codes << item.text.left(3);
        for (const WriterEntry& w : writers)
            EXPECT_TRUE(codes.contains(w.code.left(3))) << w.name.toStdString();
        EXPECT_EQ(codes.size(), writers.size());
    }
}

// ---- refusals -----------------------------------------------------------------------------

struct Refusal {
    const char* name;
    // Turns the valid monthly request into the refused one; the Folders give the paths for the
    // folder cases.
    std::function<void(RunRequest&, const Folders&)> change;
    QString caption;
    QString text;
    Focus focus;
    // The request's own checks leave TCEMSPARAM.INI alone; a monthly run's requirements come after.
    bool optionsSaved;
};

// Runs once for each entry of kRefusals, which supplies the change, the expected message and the
// focus.
class DriverRefusal : public DriverTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DriverRefusal, ShowsItsMessageAndGeneratesNothing) {
    const Refusal& c = GetParam();
    RunRequest request = monthlyRequest(folders.output());
    c.change(request, folders);
    // The count before the run, so that the test can show a refusal writes no run record.
    const int records = runRecords();

    const RunOutcome outcome = driver->BtnConfirmaClick(request);

    EXPECT_EQ(outcome.status, Status::Refused);
    EXPECT_EQ(outcome.focus, c.focus);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].caption, c.caption);
    EXPECT_EQ(observer.messages[0].text, c.text);
    // TCEMSPARAM.INI exists only for the refusals marked optionsSaved (month, entity, organ,
    // unit), which come after the options are saved.
    EXPECT_EQ(QFile::exists(folders.data() + QStringLiteral("/TCEMSPARAM.INI")), c.optionsSaved);
    EXPECT_FALSE(QDir(balancete()).exists());
    EXPECT_EQ(runRecords(), records);
    EXPECT_FALSE(driver->isRunning());
}

const Refusal kRefusals[] = {
    {"DiaryNotClosed",
     [](RunRequest& r, const Folders&) {
         r.semFinalizacao = true;
         // The month is missing too, yet the expected message is the diary's, so the diary check
         // must come before the month check.
         r.mes.reset();
     },
     QString(), QStringLiteral("Sem a finalização do diário! Geração não permitida!"), Focus::None, false},
    {"NoRunKind", [](RunRequest& r, const Folders&) { r.kind.reset(); }, QStringLiteral("Atenção"),
     QStringLiteral("Informe o Tipo de Geração!"), Focus::Kind, false},
    {"NoFolder", [](RunRequest& r, const Folders&) { r.outputFolder = QStringLiteral("   "); },
     QStringLiteral("Atenção"), QStringLiteral("Informe o caminho onde os arquivos seräo gerados!"),
     Focus::FolderDialog, false},
    {"MissingFolder",
     [](RunRequest& r, const Folders& f) { r.outputFolder = f.root.filePath(QStringLiteral("nao-existe/")); },
     QStringLiteral("Atenção"), QStringLiteral("Local onde o Arquivo será gerado Inexistente!"),
     Focus::FolderDialog, false},
    {"FilterIsNotAListOfIntegers",
     [](RunRequest& r, const Folders&) { r.filtroEmpenhos = QStringLiteral("12) OR (1=1"); },
     QStringLiteral("Atenção"),
     QStringLiteral("O filtro de empenhos aceita somente números inteiros separados por vírgula."),
     Focus::Filter, false},
    {"NoMonth", [](RunRequest& r, const Folders&) { r.mes.reset(); }, QString(),
     QStringLiteral(
         "Necessário Executar a Rotina de Lançamento Mensal no Módulo \"DIÁRIO\".\n\nProcesso Cancelado!"),
     Focus::Month, true},
    {"NoEntity",
     [](RunRequest& r, const Folders&) {
         // Both the index and the shown text are cleared, so neither of them can stand in for the
         // entity.
         r.entidade.reset();
         r.entityText.clear();
     },
     QStringLiteral("Atenção"), QStringLiteral("Informe o Tipo de Balancete para a geração dos Arquivos!"),
     Focus::Entity, true},
    {"NoOrgan", [](RunRequest& r, const Folders&) { r.orgao = QStringLiteral(" "); }, QString(),
     QStringLiteral(
         "Código do Orgão Necessário para realizar a Geração do Balancete.\n\nProcesso Cancelado!"),
     Focus::Orgao, true},
    {"NoUnit", [](RunRequest& r, const Folders&) { r.unidade.clear(); }, QString(),
     QStringLiteral(
         "Código de Unidade Necessária para realizar a Geração do Balancete.\n\nProcesso Cancelado!"),
     Focus::Unidade, true},
};

// Each test instance is named after its entry, for example
// Driver/DriverRefusal.ShowsItsMessageAndGeneratesNothing/NoFolder.
INSTANTIATE_TEST_SUITE_P(Driver, DriverRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(DriverTest, FilterAcceptsOnlyIntegers) {
    // An empty filter gives an empty list rather than a failure, and spaces around the numbers are
    // allowed.
    EXPECT_EQ(parseFiltroEmpenhos(QStringLiteral("")), QList<qint64>{});
    EXPECT_EQ(parseFiltroEmpenhos(QStringLiteral(" 12, 15 ,7")), (QList<qint64>{12, 15, 7}));
    // An empty element, a semicolon, a minus sign or a space inside a number each make the parse
    // fail, so no text other than digits and commas can reach the query.
    EXPECT_FALSE(parseFiltroEmpenhos(QStringLiteral("12,,15")));
    EXPECT_FALSE(parseFiltroEmpenhos(QStringLiteral("12; 15")));
    EXPECT_FALSE(parseFiltroEmpenhos(QStringLiteral("-1")));
    EXPECT_FALSE(parseFiltroEmpenhos(QStringLiteral("1 2")));
}

TEST_F(DriverTest, PlanningRunIsNotRefusedForAClosedDiary) {
    RunRequest request = planningRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    // A planning run with only IDE ticked completes on the fixture data.
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
}

// ---- complete runs ------------------------------------------------------------------------

TEST_F(DriverTest, MonthlyRunWritesSubfolderArchiveLogAndRunRecord) {
    // Another run's leftover and two law documents, one of them in a sub-folder.
    writeFile(balancete(QStringLiteral("OLD0214.TXT")), "leftover\r\n");
    // The .DOC and .doc law documents in the folder are both archived, whichever case the
    // extension has; the one in the "antigo" sub-folder is not.
    writeFile(balancete(QStringLiteral("Lei 123-2014.DOC")), "lei");
    writeFile(balancete(QStringLiteral("Decreto 7.doc")), "decreto");
    writeFile(balancete(QStringLiteral("antigo/Lei 99.doc")), "lei antiga");
    // A CHAVE_LNC.XML left beside the program is removed by the run; this is checked after the
    // run.
    writeFile(besideProgram(QStringLiteral("CHAVE_LNC.XML")), "<old/>");
    const int records = runRecords();
    RunRequest request = monthlyRequest(folders.output());
    // kPlaceholder is a ticked file that has no writer: it is listed and warns, but it is never
    // written or archived.
    tickOnly(request, {QStringLiteral("IDE"), QStringLiteral("EOC"), kPlaceholder});

    const RunOutcome outcome = driver->BtnConfirmaClick(request);
    ASSERT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();

    // The archive holds this run's court files and the law document of the folder.
    const auto entries = zipEntries(balancete(QStringLiteral("BALANCETE_03.zip")));
    // The keys come sorted from the QMap. OLD0214.TXT and the sub-folder's document are not in the
    // archive.
    EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral("Decreto 7.doc"), QStringLiteral("EOC0314.TXT"),
                                           QStringLiteral("IDE.TXT"), QStringLiteral("Lei 123-2014.DOC")}));
    EXPECT_EQ(entries.value(QStringLiteral("IDE.TXT")), kIdeMensal);
    EXPECT_EQ(entries.value(QStringLiteral("EOC0314.TXT")), kEocSemMovimento);
    // Written and closed: the court files go, the rest stays.
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("IDE.TXT"))));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("EOC0314.TXT"))));
    EXPECT_TRUE(QFile::exists(balancete(QStringLiteral("OLD0214.TXT"))));
    EXPECT_TRUE(QFile::exists(balancete(QStringLiteral("Lei 123-2014.DOC"))));
    EXPECT_TRUE(QFile::exists(balancete(QStringLiteral("Decreto 7.doc"))));
    EXPECT_FALSE(QFile::exists(besideProgram(QStringLiteral("CHAVE_LNC.XML"))));

    // The file without its writer says so; the run ends in success with warnings.
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("Advertências"));
    EXPECT_EQ(observer.messages.last().text,
              QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"));
    QStringList files;
    for (const FileRow& row : observer.rows)
        files << row.arquivo;
    EXPECT_EQ(files, (QStringList{QStringLiteral("IDE.TXT"), QStringLiteral("EOC0314.TXT"),
                                  kPlaceholder + QStringLiteral("0314.TXT")}));
    const GenerationLog& log = driver->log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.rows()[0].status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(log.rows()[0].tipoArquivo, kPlaceholder + QStringLiteral("0314.TXT"));
    karvo::dataset::DataSet saved;
    saved.loadFromFile(besideProgram(Driver::logFileName()));
    EXPECT_EQ(saved.recordCount(), log.size());

    const GenerationRun* run = driver->lastRun();
    // March 2014 gives mesAno "0314", and dates from the first to the last day of the month, 1 to
    // 31.
    EXPECT_EQ(run->ctx().mesAno, QStringLiteral("0314"));
    EXPECT_EQ(run->ctx().dataIni, QDate(2014, 3, 1));
    EXPECT_EQ(run->ctx().dataFim, QDate(2014, 3, 31));
    // The archive's base name is BALANCETE_ followed by the two-digit month.
    EXPECT_EQ(run->ctx().arqZIP, QStringLiteral("BALANCETE_03"));
    EXPECT_EQ(run->ErrosGeral(), 0);

    EXPECT_EQ(runRecords(), records + 1);
    const RunRecord r = lastRunRecord();
    EXPECT_EQ(r.modulo.toString(), QStringLiteral("KARVO"));
    EXPECT_EQ(r.empresa.toInt(), 1);
    EXPECT_EQ(r.login.toString(), QStringLiteral("operador"));
    // The run record's date is the day of kNow, the time that the test environment hands the
    // driver.
    EXPECT_EQ(r.data.toDate(), kNow.date());
    EXPECT_EQ(r.exercicio.toInt(), 2014);
    EXPECT_EQ(r.mesRef.toInt(), 3);
    EXPECT_EQ(r.estado.toString(), QStringLiteral("MS"));
    EXPECT_EQ(r.obs.toString(),
              QStringLiteral("TIPOBAL: 0001 - PREFEITURA MUNICIPAL DE VILA DEMO; Arquivos Gerados: "
                             "SUBANEXO II - BALANCETES;"));

    const GeraKarvoSettings saved_options = GeraKarvoSettings::load(folders.data());
    // The settings are saved with the output folder plus a trailing '/'. comboTipo is 1 for the
    // monthly set, and 0 in the planning test. comboMes is 2 for March, counting January as 0.
    EXPECT_EQ(saved_options.caminho, folders.output() + u'/');
    EXPECT_EQ(saved_options.comboTipo, 1);
    EXPECT_EQ(saved_options.comboMes, 2);
    EXPECT_EQ(saved_options.edtOrgao, QStringLiteral("02"));
    EXPECT_EQ(saved_options.edtUnidade, QStringLiteral("05"));
    // The run is reported as started and then ended, once each.
    EXPECT_EQ(observer.running, (QList<bool>{true, false}));
}

TEST_F(DriverTest, EveryTickedMonthlyFileRunsInTheCourtsOrderAndOnlyWrittenOnesAreArchived) {
    // Every file of the set but the vetoed BLC, in the court's order: the written ones are
    // archived, the placeholders only warn. The fixture's entity has no CNPJ, so ORGAO.TXT is
    // written with errors and the run ends with the error summary, archive made all the same.
    const RunOutcome outcome = driver->BtnConfirmaClick(monthlyRequest(folders.output()));
    ASSERT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();

    QStringList expectedRows, archived, placeholders;
    for (const WriterEntry& w : monthlyWriters()) {
        if (w.code == QStringLiteral("BLC"))
            continue;
        // IDE and ORGAO keep their bare names; every other code takes the month and year, for
        // example EOC0314.TXT.
        const QString name = w.code == QStringLiteral("IDE") || w.code == QStringLiteral("ORGAO")
                                 ? w.code + QStringLiteral(".TXT")
                                 : w.code + QStringLiteral("0314.TXT");
        expectedRows << name;
        (w.write && !driver->hooks().semEscritor.contains(w.code) ? archived : placeholders) << name;
    }
    // The 41 monthly writers, less the vetoed BLC, give 40 rows.
    ASSERT_EQ(expectedRows.size(), 40);
    QStringList rows;
    for (const FileRow& row : observer.rows) {
        rows << row.arquivo;
        if (placeholders.contains(row.arquivo)) {
            EXPECT_EQ(row.state, FileState::Warnings) << row.arquivo.toStdString();
        }
    }
    EXPECT_EQ(rows, expectedRows);
    archived.sort();
    EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).keys(), archived);
    for (const QString& name : archived)
        EXPECT_FALSE(QFile::exists(balancete(name))) << name.toStdString();

    // Each placeholder logged its one warning; LOG_ERROS.XML holds the whole log.
    QStringList warned;
    bool organErrors = false;
    for (const LogRow& row : driver->log().rows()) {
        // A placeholder's warning is the row whose arquivo column is "Arquivo"; the list of such
        // rows must equal the placeholders, in the same order.
        if (row.status == QStringLiteral("ADVERTENCIA") && row.arquivo == QStringLiteral("Arquivo"))
            warned << row.tipoArquivo;
        organErrors = organErrors || (row.status == QStringLiteral("ERRO") &&
                                      row.tipoArquivo == QStringLiteral("ORGAO.TXT") &&
                                      row.arquivo == QStringLiteral("CNPJ da Entidade"));
    }
    EXPECT_EQ(warned, placeholders);
    EXPECT_TRUE(organErrors);
    karvo::dataset::DataSet saved;
    saved.loadFromFile(besideProgram(Driver::logFileName()));
    EXPECT_EQ(saved.recordCount(), driver->log().size());
    // The missing CNPJ counts as an error of the run, and the run ends on the error summary with
    // the log tab shown; it is still Completed, with its archive made.
    EXPECT_GT(driver->lastRun()->ErrosGeral(), 0);
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
    EXPECT_EQ(observer.messages.last().text, QStringLiteral("Existem Arquivos Gerados com Erro!"));
    EXPECT_GT(observer.logTabShown, 0);
}

TEST_F(DriverTest, PlanningRunTakesTheEntityOfOrganTypeOne) {
    RunRequest request = planningRequest(folders.output());
    // entidade 2 is ignored by the planning set, which takes the entity of organ type one;
    // codEntidade is 1 below.
    request.entidade = 2;  // ignored by the planning set
    request.entityText = QStringLiteral("0002 - CÂMARA MUNICIPAL DE VILA DEMO");
    // The entity and month of the last monthly run; the planning set's lists have nothing chosen.
    GeraKarvoSettings last = GeraKarvoSettings::load(folders.data());
    // The entity and month of an earlier monthly run, saved first, so the test can show that the
    // planning run leaves them in place.
    last.comboTipoEnt = 1;
    last.comboMes = 2;
    ASSERT_TRUE(last.save(folders.data()));
    // -1 means nothing is chosen in the lists, so the saved entity and month must not be
    // overwritten with it.
    request.entityIndex = -1;
    request.monthIndex = -1;
    const RunOutcome outcome = driver->BtnConfirmaClick(request);
    ASSERT_EQ(outcome.status, Status::Completed) << observer.messageTexts().join(u'|').toStdString();

    // The planning set, in its order, named after the exercise; every file of it is written.
    const QStringList planningFiles{
        QStringLiteral("IDE.TXT"),     QStringLiteral("ORGAO.TXT"),   QStringLiteral("ISI2014.TXT"),
        QStringLiteral("UOC2014.TXT"), QStringLiteral("LPP2014.TXT"), QStringLiteral("PRO2014.TXT"),
        QStringLiteral("AMP2014.TXT"), QStringLiteral("LDO2014.TXT"), QStringLiteral("LOC2014.TXT"),
        QStringLiteral("REC2014.TXT"), QStringLiteral("DSP2014.TXT")};
    QStringList rows;
    for (const FileRow& row : observer.rows)
        rows << row.arquivo;
    EXPECT_EQ(rows, planningFiles);
    const QString folder = folders.output() + QStringLiteral("/PPA_LDO_LOA/");
    const auto entries = zipEntries(folder + QStringLiteral("PPA_LDO_LOA.zip"));
    QStringList sorted = planningFiles;
    sorted.sort();
    EXPECT_EQ(entries.keys(), sorted);
    EXPECT_EQ(entries.value(QStringLiteral("IDE.TXT")), kIdePlanejamento);
    EXPECT_EQ(driver->lastRun()->ctx().codEntidade, 1);
    const RunRecord r = lastRunRecord();
    EXPECT_EQ(r.empresa.toInt(), 1);
    // A planning run has no month, so MES_REF stays null in its record.
    EXPECT_TRUE(r.mesRef.isNull());
    // The configuration windows still find the last entity and month.
    const GeraKarvoSettings saved = GeraKarvoSettings::load(folders.data());
    EXPECT_EQ(saved.comboTipo, 0);
    EXPECT_EQ(saved.comboTipoEnt, 1);
    EXPECT_EQ(saved.comboMes, 2);
}

TEST_F(DriverTest, CleanRunEndsInSuccessAndLeavesNoLogFile) {
    // An older LOG_ERROS.XML beside the program; a run without findings removes it, so no stale
    // log stays behind.
    writeFile(besideProgram(Driver::logFileName()), "<old/>");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].caption, QStringLiteral("OK"));
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Arquivos Gerados com Sucesso!"));
    EXPECT_FALSE(QFile::exists(besideProgram(Driver::logFileName())));
    ASSERT_EQ(observer.rows.size(), 1);
    EXPECT_EQ(observer.rows[0].arquivo, QStringLiteral("IDE.TXT"));
    // IDE.TXT holds a single line, shown as the text "1".
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("1"));
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

TEST_F(DriverTest, WithoutZipNoArchiveAndNoFileIsDeleted) {
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    // With zipar off, IDE.TXT is kept with its exact bytes, and no archive is made.
    request.options.zipar = false;
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_EQ(readFile(balancete(QStringLiteral("IDE.TXT"))), kIdeMensal);
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));
}

TEST_F(DriverTest, FailedArchiveKeepsTheTextFiles) {
    // A folder where the archive should go: it can be neither replaced nor written.
    writeFile(balancete(QStringLiteral("BALANCETE_03.zip/bloqueio")), "x");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    // The message says why (the archive's place is taken by a folder).
    EXPECT_TRUE(observer.messages.last().text.startsWith(QStringLiteral(
        "Não foi possível zipar os arquivos!!\nOs mesmos deverão ser zipados manualmente\n\nMotivo: "
        "não foi possível substituir o arquivo")))
        << observer.messages.last().text.toStdString();
    // When the archive fails, the text file is not deleted.
    EXPECT_EQ(readFile(balancete(QStringLiteral("IDE.TXT"))), kIdeMensal);
}

TEST_F(DriverTest, TemporariesOfAKilledRunAreClearedAndTheArchiveReplaced) {
    writeFile(balancete(QStringLiteral("BALANCETE_03.zip")), "arquivo da geração anterior");
    // What a run killed while zipping leaves: our temporary name and libzip's own.
    writeFile(balancete(QStringLiteral("BALANCETE_03.zip.parcial")), "resto");
    // Both leftover temporary names are removed, and the old archive is replaced by one that holds
    // only this run's IDE.TXT.
    writeFile(balancete(QStringLiteral("BALANCETE_03.zip.parcial.Ab12Cd")), "resto");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).keys(),
              QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip.parcial"))));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip.parcial.Ab12Cd"))));
}

TEST_F(DriverTest, RunWithoutAnyFileSaysThereIsNothingToArchive) {
    RunRequest request = monthlyRequest(folders.output());
    // Nothing is ticked, so the run completes without an archive and says so.
    tickOnly(request, {});
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_EQ(observer.messages.last().text,
              QStringLiteral("Nenhum arquivo foi gerado; não há arquivos para zipar."));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));
}

// A text file that cannot be deleted once archived (here its folder turns read-only when the summary
// is shown) is named in a warning; the archive stays.
TEST_F(DriverTest, TextFileThatCannotBeDeletedIsNamed) {
    // The bind mount below needs root, because the owner could otherwise still delete the file.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder read-only for the administrator needs a mount";
    const QByteArray folder = QFile::encodeName(balancete());
    bool mounted = false;
    // At the success message, after the archive is written and before the text file is deleted,
    // the folder is bind-mounted onto itself and then remounted read-only, so deleting IDE.TXT
    // fails.
    observer.onMessage = [&](const RunMessage& m) {
        if (mounted || !m.text.startsWith(QStringLiteral("Arquivos Gerados com Sucesso!")))
            return;
        mounted =
            ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    };
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    const RunOutcome outcome = driver->BtnConfirmaClick(request);
    // The folder is unmounted before any assertion, so a failed assertion cannot leave the
    // read-only mount in place; MNT_DETACH detaches it even while it is busy.
    if (mounted)
        ::umount2(folder.constData(), MNT_DETACH);
    ASSERT_TRUE(mounted) << "could not make the folder read-only";
    ASSERT_EQ(outcome.status, Status::Completed);
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(observer.messages.last().text.contains(
        QDir::toNativeSeparators(balancete(QStringLiteral("IDE.TXT")))))
        << observer.messages.last().text.toStdString();
    EXPECT_TRUE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));
}

// Two runs into one output folder would delete each other's files: while one holds the folder, the
// other is refused before it touches anything.
TEST_F(DriverTest, SecondRunIntoTheSameFolderIsRefused) {
    // Another holder of the folder's lock file; tryLock(0) takes it without waiting.
    QLockFile other(QDir(folders.output()).filePath(Driver::folderLockName()));
    ASSERT_TRUE(other.tryLock(0));
    writeFile(balancete(QStringLiteral("IDE.TXT")), "da outra geração");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    const RunOutcome refused = driver->BtnConfirmaClick(request);
    EXPECT_EQ(refused.status, Status::Refused);
    EXPECT_EQ(refused.focus, Focus::FolderDialog);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_TRUE(
        observer.messages[0].text.startsWith(QStringLiteral("Já existe uma geração em andamento na pasta")));
    // The refused run touched nothing: the other run's IDE.TXT keeps its text and no archive
    // appears.
    EXPECT_EQ(readFile(balancete(QStringLiteral("IDE.TXT"))), QByteArray("da outra geração"));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));

    other.unlock();
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_TRUE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));
    // Once the lock is free the same request runs, and the lock file is gone afterwards.
    EXPECT_FALSE(QFile::exists(QDir(folders.output()).filePath(Driver::folderLockName())));
}

// The lock left by a program that was killed does not keep the folder closed.
TEST_F(DriverTest, LockOfAProgramThatIsGoneDoesNotStopTheRun) {
    // Written as a lock of this computer by a process that no longer exists.
    writeFile(QDir(folders.output()).filePath(Driver::folderLockName()),
              "999999999\nkarvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    // The PID, name and host line up with QLockFile's stale-lock check: no such process exists on
    // this host, so the lock is taken over rather than refusing the run.
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
}

// A row held by another user's open transaction: the run waits in steps (the window keeps painting),
// then ends cleanly with the lock explained, having written nothing.
TEST_F(DriverTest, LockHeldByAnotherUserEndsTheRunCleanly) {
    // An adjustment that writes CADCLI in its own transaction; it blocks on the row that `segura`
    // holds through the second connection.
    class GravaCadcli : public Adjustments {
      public:
        void FazAjustes(GenerationRun& run) override {
            Transaction tx(run.db());
            tx.execute(QStringLiteral("UPDATE CADCLI SET EST = EST"));
            tx.commit();
        }
    };
    RunHooks hooks;
    hooks.adjustments = std::make_unique<GravaCadcli>();
    driver = std::make_unique<Driver>(environment(db->connection(), folders), observer, std::move(hooks));
    // A second connection to the same database holds the rows with an uncommitted update until the
    // rollback below.
    const std::unique_ptr<karvo::db::Connection> outro = db->attachAnother();
    Transaction segura(*outro);
    segura.execute(QStringLiteral("UPDATE CADCLI SET EST = EST"));
    int pinturas = 0;
    // The normal limit is kept so that it can be restored after the run.
    const auto limite = db->connection().lockWaitLimit();
    // The wait gives up at the end of the step after the one in which the window painted, however
    // slow the machine: the paint lowers the limit.
    db->connection().setLockWaitHook([&] {
        ++pinturas;
        // The first paint drops the limit to zero, so the wait ends at the step after the one in
        // which the window painted, however slow the machine.
        db->connection().setLockWaitLimit(std::chrono::milliseconds(0));
    });
    const int records = runRecords();

    const RunOutcome outcome = driver->BtnConfirmaClick(monthlyRequest(folders.output()));
    // The limit and hook are restored and the held rows released before the assertions, so a
    // failed assertion cannot leave the connection altered or the rows locked.
    db->connection().setLockWaitLimit(limite);
    db->connection().setLockWaitHook({});
    segura.rollback();

    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_GT(pinturas, 0) << "the window is given time to paint while it waits";
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(observer.messages.last().text.startsWith(
        QStringLiteral("Outro usuário está alterando um registro que a geração precisa gravar")))
        << observer.messages.last().text.toStdString();
    EXPECT_TRUE(observer.messages.last().text.endsWith(QStringLiteral("\n\nGeração interrompida.")));
    // The run stopped before the subfolder and before the run record, so nothing of it is left.
    EXPECT_FALSE(QDir(balancete()).exists());
    EXPECT_EQ(runRecords(), records);
    EXPECT_FALSE(driver->isRunning());
}

// A year that is not four digits would end the run half-way with a field's width message.
TEST_F(DriverTest, ExerciseYearOfOtherThanFourDigitsIsRefusedAtTheStart) {
    // A two-digit exercise year. It is set back to '2014' before the assertions, since the
    // ASSERT_EQ below would otherwise leave the shared database altered for later tests.
    db->run(QStringLiteral("UPDATE CADCLI SET MEXER = '14';"));
    RunRequest request = monthlyRequest(folders.output());
    const RunOutcome outcome = driver->BtnConfirmaClick(request);
    db->run(QStringLiteral("UPDATE CADCLI SET MEXER = '2014';"));
    EXPECT_EQ(outcome.status, Status::Refused);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(
        observer.messages[0].text,
        QStringLiteral("O exercício da base de dados (campo MEXER da tabela CADCLI) é \"14\", mas deve ter "
                       "quatro dígitos.\n\nCorrija o exercício no módulo de contabilidade e gere os arquivos "
                       "novamente."));
    // The refusal comes before any file is written, so the subfolder is not made.
    EXPECT_FALSE(QDir(balancete()).exists());
}

TEST_F(DriverTest, WithTheDeveloperMarkerTheArchivedDocumentsGoToo) {
    // An empty marker file beside the program is enough. With it, the archived law document is
    // deleted from the folder together with the court files.
    writeFile(besideProgram(Driver::developerMarker()), "");
    writeFile(balancete(QStringLiteral("Lei 5.doc")), "lei");
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).keys(),
              (QStringList{QStringLiteral("IDE.TXT"), QStringLiteral("Lei 5.doc")}));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("Lei 5.doc"))));
}

TEST_F(DriverTest, BalanceComparisonOfAnotherRunIsNotReported) {
    // "Marcar/Desmarcar Todos." unticked: this run keeps no comparison, so whatever lies in
    // FONTES_RECURSOS.XML (nothing, or a file of another run, here one that cannot even be read)
    // is not this run's outcome.
    for (const QByteArray& leftover : {QByteArray(), QByteArray("<DATAPACKET>quebrado")}) {
        const QString file = folders.output() + QStringLiteral("/FONTES_RECURSOS.XML");
        // The file is removed at the start of each pass, and written only when the pass has
        // content, so the first pass really has no file.
        QFile::remove(file);
        if (!leftover.isEmpty())
            writeFile(file, leftover);
        RunHooks hooks;
        // The real Registros is used, so that the test covers whether it reads or reports another
        // run's file.
        hooks.registries = std::make_unique<Registros>();
        driver = std::make_unique<Driver>(environment(db->connection(), folders), observer, std::move(hooks));
        observer.messages.clear();
        RunRequest request = monthlyRequest(folders.output());
        tickOnly(request, {QStringLiteral("IDE")});
        request.options.marcarTodos = false;

        ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed)
            << observer.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(observer.messageTexts(), QStringList{QStringLiteral("Arquivos Gerados com Sucesso!")});
        EXPECT_EQ(observer.balanceTabShown, 0);
        // The file keeps the bytes it had before the run, or stays absent in the pass without one.
        EXPECT_EQ(readFile(file), leftover) << "left as it was";
    }
}

TEST_F(DriverTest, RunRecordNamesTheOperatingSystemUser) {
    RunEnvironment env = environment(db->connection(), folders);
    // With the login cleared, the run record takes the operating system's USER.
    env.login.clear();
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "maria.silva");
    driver = std::make_unique<Driver>(env, observer, RunHooks());
    RunRequest request = monthlyRequest(folders.output());
    tickOnly(request, {QStringLiteral("IDE")});
    const RunOutcome outcome = driver->BtnConfirmaClick(request);
    // USER is restored before the assertions, so a failure cannot change the environment of later
    // tests.
    qputenv("USER", user);
    ASSERT_EQ(outcome.status, Status::Completed);
    EXPECT_EQ(lastRunRecord().login.toString(), QStringLiteral("maria.silva"));
}

TEST_F(DriverTest, UnwritableProgramFolderIsReportedOnceAndTheRunGoesOn) {
    // A plain file named "arquivo" makes "arquivo/programa" impossible to create as the program
    // folder.
    writeFile(folders.root.filePath(QStringLiteral("arquivo")), "not a folder");
    RunEnvironment env = environment(db->connection(), folders);
    env.programFolder = folders.root.filePath(QStringLiteral("arquivo/programa"));
    driver = std::make_unique<Driver>(env, observer, hooksSemEscritor());
    const int records = runRecords();
    // A placeholder's warning: the log is saved at the start and again at the summary.
    RunRequest request = monthlyRequest(folders.output());
    // The placeholder's warning makes the log non-empty, so the save is tried at the start and
    // again at the summary; the failure must still be reported only once.
    tickOnly(request, {QStringLiteral("IDE"), kPlaceholder});

    const RunOutcome outcome = driver->BtnConfirmaClick(request);

    EXPECT_EQ(outcome.status, Status::Completed);
    QList<RunMessage> warnings;
    for (const RunMessage& m : observer.messages) {
        if (m.text.startsWith(
                QStringLiteral("Não foi possível gravar o arquivo LOG_ERROS.XML na pasta do programa")))
            warnings << m;
    }
    ASSERT_EQ(warnings.size(), 1) << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(warnings[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(warnings[0].icon, MessageIcon::Warning);
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("Advertências"));
    EXPECT_FALSE(driver->log().isEmpty());
    // The run goes on to its end and still writes its record, although the log could not be saved.
    EXPECT_EQ(runRecords(), records + 1);
}

TEST_F(DriverTest, CourtFileThatCannotBeWrittenEndsTheRunWithoutRecord) {
    RunEnvironment env = environment(db->connection(), folders);
    // Each court file is opened below the path of a file, so opening it for writing fails.
    env.openDevice = [](const QString& path) {
        auto file = std::make_unique<QFile>(path + QStringLiteral("/impossivel"));
        file->open(QIODevice::WriteOnly);  // fails: the path is below a file name
        return file;
    };
    driver = std::make_unique<Driver>(env, observer, RunHooks());
    const int records = runRecords();

    const RunOutcome outcome = driver->BtnConfirmaClick(monthlyRequest(folders.output()));

    EXPECT_EQ(outcome.status, Status::Failed);
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(
        observer.messages.last().text.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                                                     .arg(balancete(QStringLiteral("IDE.TXT")))));
    EXPECT_TRUE(observer.messages.last().text.endsWith(QStringLiteral("Geração interrompida.")));
    // The failed file is not left behind, and no archive or run record is made.
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("IDE.TXT"))));
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("BALANCETE_03.zip"))));
    EXPECT_EQ(runRecords(), records);
    EXPECT_EQ(observer.running, (QList<bool>{true, false}));
    EXPECT_FALSE(driver->isRunning());
}

TEST_F(DriverTest, FecharDuringTheRunStartsNoFurtherFile) {
    // The close is asked for as soon as the first row appears, while IDE.TXT is being generated.
    observer.onEvents = [this] {
        if (!observer.rows.isEmpty())
            driver->requestClose();
    };
    const RunOutcome outcome = driver->BtnConfirmaClick(monthlyRequest(folders.output()));
    EXPECT_EQ(outcome.status, Status::Completed);
    // The file that was already under way finishes and is archived, and no further file is
    // started; the run still ends in success.
    ASSERT_EQ(observer.rows.size(), 1);
    EXPECT_EQ(observer.rows[0].arquivo, QStringLiteral("IDE.TXT"));
    EXPECT_TRUE(driver->log().isEmpty());
    EXPECT_EQ(observer.messages.last().text, QStringLiteral("Arquivos Gerados com Sucesso!"));
    EXPECT_EQ(zipEntries(balancete(QStringLiteral("BALANCETE_03.zip"))).keys(),
              QStringList{QStringLiteral("IDE.TXT")});
}

}  // namespace
