// The record writer: files, closing records, field overflow, the log and its counts, and a court
// file that cannot be written.
#include "generator/engine/GenerationRun.h"
#include "../RecordingObserver.h"
#include "DiscoCheio.h"
#include "generator/engine/FileLists.h"
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using karvo::Decimal;
using namespace karvo::generator;
using karvo::generator::test::RecordingObserver;

namespace {

using enum RetKind;

// A device that takes `room` bytes and then fails, as a full disk does.
class FailDevice : public QIODevice {
  public:
    explicit FailDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room) {
            setErrorString(QStringLiteral("Não há espaço disponível no disco"));
            return -1;
        }
        m_room -= size;
        return size;
    }

  private:
    qint64 m_room;
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        run = std::make_unique<GenerationRun>(env, observer, hooks, log);
        RunContext& ctx = run->context();
        ctx.kind = RunKind::Monthly;
        ctx.exerc = QStringLiteral("2014");
        ctx.mes = QStringLiteral("01");
        ctx.mesAno = QStringLiteral("0114");
        ctx.pathTXT = dir.path() + u'/';
        ctx.arqZIP = QStringLiteral("BALANCETE_01");
        ctx.files = fileList(RunKind::Monthly, true);
        run->startFileList(3);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RunEnvironment env;
    RecordingObserver observer;
    RunHooks hooks;
    GenerationLog log;
    std::unique_ptr<GenerationRun> run;
};

TEST_F(RunTest, FileWithoutRowsHoldsOnlyItsClosingRecord) {
    ASSERT_TRUE(run->Criar_Arquivo(run->nomeArquivo(QStringLiteral("EMP")), 979));
    EXPECT_EQ(run->Arq(), QStringLiteral("EMP0114.TXT"));
    EXPECT_EQ(observer.rows.value(0).state, FileState::Filling);
    run->Fechar_Arquivo(971);

    const QByteArray expected = "99" + QByteArray(971, ' ') + "000001\r\n";
    EXPECT_EQ(readFile(path(QStringLiteral("EMP0114.TXT"))), expected);
    EXPECT_EQ(expected.size(), 979 + 2);
    ASSERT_EQ(observer.rows.size(), 1);
    const FileRow& row = observer.rows[0];
    EXPECT_EQ(row.arquivo, QStringLiteral("EMP0114.TXT"));
    EXPECT_EQ(row.tipo, QStringLiteral("BALANCETE_01"));
    EXPECT_EQ(row.linhas, QStringLiteral("1"));
    EXPECT_EQ(row.state, FileState::NoInformation);
    EXPECT_TRUE(row.status.isEmpty());
    EXPECT_TRUE(row.tamanho.endsWith(QStringLiteral(" Kb")));
    EXPECT_EQ(run->closedFiles(), QStringList{path(QStringLiteral("EMP0114.TXT"))});
}

TEST_F(RunTest, RecordsAreNumberedWindows1252LinesWithCrLf) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("EOC0114"), 20));
    run->GravaRegistro(QStringLiteral("10") + run->Ret(S, QStringLiteral("AÇÃO"), 6, QStringLiteral("Nome")) +
                       run->Ret(N, qint64(7), 6, QStringLiteral("Número")));
    EXPECT_EQ(run->VsLinha(), QStringLiteral("10AÇÃO  000007000001"));
    run->GravaRegistro(QStringLiteral("10") + run->Ret(S, QStringLiteral("é"), 6, QStringLiteral("Nome")) +
                       run->Ret(V, Decimal(-5, 1), 6, QStringLiteral("Valor")));
    EXPECT_EQ(run->Seq(), 3);
    EXPECT_EQ(run->QtdLinha(), 2);
    run->Fechar_Arquivo(12);

    const QByteArray expected = QByteArray("10A\xC7\xC3O  000007000001\r\n") + "10\xE9     -00,50000002\r\n" +
                                "99" + QByteArray(12, ' ') + "000003\r\n";
    const QByteArray bytes = readFile(path(QStringLiteral("EOC0114.TXT")));
    EXPECT_EQ(bytes, expected);
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_EQ(line.size(), 21) << "20 positions and the CR";
        }
    }
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("3"));
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

TEST_F(RunTest, IdentificationFileWithoutRowIsEmptyWithoutClosingRecord) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("IDE"), 28));
    run->Fechar_Arquivo(0);
    EXPECT_EQ(readFile(path(QStringLiteral("IDE.TXT"))), QByteArray());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("IDE.TXT"))));
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("0"));
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

TEST_F(RunTest, OverflowIsCutAndLoggedAsAnErrorNamingFieldFileAndLine) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("EMP0114"), 16));
    run->GravaRegistro(QStringLiteral("10") + run->Ret(N, qint64(5), 8, QStringLiteral("NROEMPENHO")));
    run->setAdvertencia();
    const QString field = run->Ret(N, QStringLiteral("1234567"), 8 - 4, QStringLiteral("NROEMPENHO"));
    EXPECT_EQ(field, QStringLiteral("4567"));
    EXPECT_TRUE(run->Advertencia()) << "the writer's pending warning stays a warning";

    ASSERT_EQ(log.size(), 1);
    const LogRow row = log.rows().first();
    EXPECT_EQ(row.status, QStringLiteral("ERRO"));
    EXPECT_EQ(row.tipoArquivo, QStringLiteral("EMP0114.TXT"));
    EXPECT_EQ(row.arquivo, QStringLiteral("NROEMPENHO"));
    EXPECT_EQ(row.registro, 2);
    EXPECT_EQ(
        row.descricao,
        QStringLiteral("O valor \"1234567\" não cabe nas 4 posições do campo \"NROEMPENHO\" e foi gravado "
                       "como \"4567\"."));
    EXPECT_EQ(run->ErrosGeral(), 1);
    EXPECT_EQ(run->QtdErros(), 1);

    run->Log(run->Arq(), QStringLiteral("Campo"), QStringLiteral("Aviso"), QString(), run->Seq());
    EXPECT_EQ(log.rows().last().status, QStringLiteral("ADVERTENCIA"));
    run->Fechar_Arquivo(8);
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("1 REGISTROS COM ERROS!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Errors);
}

TEST_F(RunTest, LogCountsErrorsOnceAndSkipsDuplicates) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("EMP0114"), 0));
    const QString campo = QStringLiteral("Código Função");
    const QString descricao = QStringLiteral("O código 99 de Função não existe na tabela oficial do TCE");
    run->Log(run->Arq(), campo, descricao, QString(), 1);
    run->Log(run->Arq(), campo, descricao, QString(), 7);             // same finding, other line: a duplicate
    run->LogAdvertencia(run->Arq(), campo, descricao, QString(), 8);  // a warning is another finding
    EXPECT_FALSE(run->Advertencia());
    run->LogAdvertencia(run->Arq(), campo, descricao, QString(), 9);  // duplicate warning
    run->Log(run->Arq(), campo, QStringLiteral("Outra descrição"), QString(), 9);
    run->Fechar_Arquivo(0);
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("ANL0114"), 0));
    run->Log(run->Arq(), campo, descricao, QString(), 1);  // same text, another file: a new row
    run->Fechar_Arquivo(0);

    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(log.duplicates(), 2);
    EXPECT_EQ(run->ErroIgnorado(), 2);
    EXPECT_EQ(run->ErrosGeral(), 3) << "warnings and duplicates are not errors";
    EXPECT_EQ(run->QtdErros(), 1) << "errors of the open file only";
    EXPECT_EQ(observer.errorCounts,
              (QStringList{QStringLiteral("1 Erro Encontrado."), QStringLiteral("2 Erros Encontrados."),
                           QStringLiteral("3 Erros Encontrados.")}));
    EXPECT_EQ(observer.duplicateCounts, (QStringList{QStringLiteral("1 Erro Ignorados Duplicados."),
                                                     QStringLiteral("2 Erros Ignorados Duplicados.")}));
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("2 REGISTROS COM ERROS!"));
    const QList<LogRow> rows = log.rows();
    EXPECT_EQ(rows[0].registro, 1);
    EXPECT_EQ(rows[1].status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(rows[3].tipoArquivo, QStringLiteral("ANL0114.TXT"));
}

TEST_F(RunTest, WarningsOnlyGiveTheWarningStatus) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("REC0114"), 0));
    run->LogAdvertencia(run->Arq(), QStringLiteral("Campo"), QStringLiteral("Aviso"), QString(), 1);
    run->Fechar_Arquivo(0);
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Warnings);
    EXPECT_EQ(run->ErrosGeral(), 0);
}

TEST_F(RunTest, UntickedUnlistedAndClosingRunsWriteNothing) {
    RunContext& ctx = run->context();
    for (FileItem& item : ctx.files)
        item.ticked = item.text.startsWith(QStringLiteral("REC"));
    EXPECT_FALSE(run->Criar_Arquivo(QStringLiteral("EMP0114"), 0));
    EXPECT_TRUE(observer.messages.isEmpty()) << "an unticked file is skipped silently";

    EXPECT_FALSE(run->Criar_Arquivo(QStringLiteral("XY-0114"), 0));
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Arquivo não Listado. Nome: XY-0114 (XY 0114)"));

    EXPECT_TRUE(run->VerificaSeFazArquivo(QStringLiteral("REC0114")));
    EXPECT_EQ(run->DescrARQ(), QStringLiteral("REC   - ARQUIVO DAS RECEITAS"));
    run->requestClose();
    EXPECT_FALSE(run->Criar_Arquivo(QStringLiteral("REC0114"), 0));
    EXPECT_TRUE(observer.rows.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REC0114.TXT"))));
}

TEST_F(RunTest, FileThatCannotBeWrittenLeavesNothingBehind) {
    {
        QFile old(path(QStringLiteral("EMP0114.TXT")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier run's complete file\r\n");
    }
    env.openDevice = [](const QString&) { return std::make_unique<FailDevice>(100); };
    run = std::make_unique<GenerationRun>(env, observer, hooks, log);
    run->context() = RunContext{};
    run->context().pathTXT = dir.path() + u'/';
    run->context().files = fileList(RunKind::Monthly, true);
    run->startFileList(1);

    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("EMP0114"), 50));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EMP0114.TXT")))) << "the old file goes first";
    run->GravaRegistro(QString(44, u'A'));
    try {
        run->GravaRegistro(QString(44, u'B'));
        FAIL() << "a full disk must be reported";
    } catch (const RunError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("EMP0114.TXT")));
        EXPECT_TRUE(error.text().contains(QStringLiteral("Não há espaço disponível no disco")));
    }
    run->abandonOpenFile();
    EXPECT_FALSE(run->hasOpenFile());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EMP0114.TXT"))));
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("ARQUIVO NÃO GERADO!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Errors);
    EXPECT_TRUE(run->closedFiles().isEmpty());
}

// On a full disk the file's last flush fails when it is closed: the run is told why and nothing, not
// even an empty file, stands in the file's place.
TEST_F(RunTest, FullDiskAtTheCloseLeavesNoEmptyFile) {
    karvo::test::DiscoCheio disco;
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    run->context().pathTXT = disco.path() + u'/';
    disco.enche();
    static const RecordLayout kReg10{"10", {campo("Texto", S, 42)}};
    static const FileLayout kCon{"CON", {&kReg10}};
    ASSERT_TRUE(run->Criar_Arquivo(kCon));
    run->GravaRegistro(kReg10, {QStringLiteral("contrato")});
    try {
        run->Fechar_Arquivo();
        FAIL() << "a full disk must be reported";
    } catch (const RunError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("CON0114.TXT")));
        EXPECT_TRUE(error.text().endsWith(QStringLiteral("disco cheio"))) << error.text().toStdString();
    }
    run->abandonOpenFile();
    EXPECT_EQ(disco.arquivos(), QStringList());
    EXPECT_EQ(observer.rows.last().status, QStringLiteral("ARQUIVO NÃO GERADO!"));
    EXPECT_TRUE(run->closedFiles().isEmpty());
}

TEST_F(RunTest, SaveFileIsOnlyInPlaceOnceClosed) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("CON0114"), 10));
    run->GravaRegistro(QStringLiteral("10AB"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("CON0114.TXT"))));
    run->abandonOpenFile();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("CON0114.TXT"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no temporary file left";
}

TEST_F(RunTest, MissingFolderIsReportedAtTheStart) {
    run->context().pathTXT = dir.filePath(QStringLiteral("nao-existe/"));
    EXPECT_THROW(run->Criar_Arquivo(QStringLiteral("EMP0114"), 0), RunError);
}

TEST_F(RunTest, LineOfAnotherWidthIsRefused) {
    ASSERT_TRUE(run->Criar_Arquivo(QStringLiteral("EMP0114"), 10));
    EXPECT_THROW(run->GravaRegistro(QStringLiteral("10")), std::logic_error);
    run->abandonOpenFile();
}

TEST_F(RunTest, FileNamesFollowTheSet) {
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("REC")), QStringLiteral("REC0114"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("IDE")), QStringLiteral("IDE"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("ORGAO")), QStringLiteral("ORGAO"));
    run->context().kind = RunKind::Planning;
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("LPP")), QStringLiteral("LPP2014"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("ORGAO")), QStringLiteral("ORGAO"));
}

TEST_F(RunTest, LogIsSavedAsADataPacket) {
    run->Log(QStringLiteral("FonteDeRecurso"), QStringLiteral(" Fonte de Recurso: 1.00.000"),
             QStringLiteral("Entidade/Ficha de DESPESA no VORNIS - Ficha: 1/10"),
             QStringLiteral("Acesse ..."), 0);
    const QString file = path(QStringLiteral("LOG_ERROS.XML"));
    QString error;
    ASSERT_TRUE(log.save(file, &error)) << error.toStdString();

    karvo::dataset::DataSet loaded;
    loaded.loadFromFile(file);
    ASSERT_EQ(loaded.fieldCount(), 8);
    QStringList names;
    for (const auto& f : loaded.fields())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"STATUS", "TIPOARQUIVO", "ARQUIVO", "REGISTRO", "DESCRICAO", "RESOLVER",
                                  "DATA", "HORA"}));
    ASSERT_EQ(loaded.recordCount(), 1);
    loaded.first();
    EXPECT_EQ(loaded.asString(QStringLiteral("STATUS")).trimmed(), QStringLiteral("ERRO"));
    EXPECT_EQ(loaded.asString(QStringLiteral("TIPOARQUIVO")).trimmed(), QStringLiteral("FonteDeRecurso"));
    EXPECT_EQ(loaded.asInt(QStringLiteral("REGISTRO")), 0);

    EXPECT_FALSE(log.save(dir.filePath(QStringLiteral("nao-existe/LOG_ERROS.XML")), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
