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
    // Opened write-only and unbuffered, so writes reach writeData without being held in a buffer
    // of the device.
    explicit FailDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // All or nothing: a write larger than the room left fails whole with the disk's message and
    // uses up nothing. Otherwise the write is taken and the room shrinks. With 100 bytes of room,
    // one 52-byte line fits and leaves 48, which no second 52-byte line fits.
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room) {
            setErrorString(QStringLiteral("Não há espaço disponível no disco"));
            return -1;
        }
        m_room -= size;
        return size;
    }

  private:
    // The bytes still accepted before writes start failing; it only ever decreases.
    qint64 m_room;
};

// A file that cannot be opened reads as empty, so tests that must tell a missing file from an
// empty one also call QFile::exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder and a run set up as a monthly run for month 01 of 2014,
// with its file list ticked and ready to create files.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the test before a run is built over a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        run = std::make_unique<GenerationRun>(env, observer, hooks, log);
        RunContext& ctx = run->context();
        ctx.kind = RunKind::Monthly;
        ctx.exerc = QStringLiteral("2014");
        ctx.mes = QStringLiteral("01");
        // mesAno is the suffix the run appends to monthly file names, so EMP becomes EMP0114.TXT.
        ctx.mesAno = QStringLiteral("0114");
        // The trailing slash matters because the file name is appended straight after it.
        ctx.pathTXT = dir.path() + u'/';
        // arqZIP comes back as the tipo of each file row the observer receives.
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
    // Declared last, so it is destroyed first, before the environment, observer, hooks and log it
    // was given.
    std::unique_ptr<GenerationRun> run;
};

// Layouts of the tests: a file of two record types of 20 positions, and one 16 wide.
const RecordLayout kNome{"10", {campo("Nome", S, 6), campo("Número", N, 6)}};
// Same width as kNome: a type of 2, fields of 6 and 6 and a sequence of 6 make 20 positions. The
// record types of one file must agree on width.
const RecordLayout kValor{"11", {campo("Nome", S, 6), campo("Valor", V, 6)}};
const FileLayout kEoc{"EOC", {&kNome, &kValor}};
const RecordLayout kEmpenho{"10", {campo("NROEMPENHO", N, 8)}};
// Also 16 wide (2 + 4 + 4 + 6), matching kEmpenho's 2 + 8 + 6; only the room for the number
// differs.
const RecordLayout kEmpenhoCurto{"10", {campo("NROEMPENHO", N, 4), emBranco(4)}};
const FileLayout kEmp{"EMP", {&kEmpenho, &kEmpenhoCurto}};

TEST_F(RunTest, FileWithoutRowsHoldsOnlyItsClosingRecord) {
    // A layout given by name and width only, with no record types; it still gets a closing record
    // of that width.
    static const FileLayout emp{"EMP", 979};
    ASSERT_TRUE(run->Criar_Arquivo(emp));
    EXPECT_EQ(run->Arq(), QStringLiteral("EMP0114.TXT"));
    // While the file is open, its row already shows as Filling.
    EXPECT_EQ(observer.rows.value(0).state, FileState::Filling);
    run->Fechar_Arquivo();

    // The closing record fills the whole width: "99", 971 blanks and a 6-digit sequence, 2 + 971 +
    // 6 = 979. Its sequence is 1 because no line came before it, and CR LF follow.
    const QByteArray expected = "99" + QByteArray(971, ' ') + "000001\r\n";
    EXPECT_EQ(readFile(path(QStringLiteral("EMP0114.TXT"))), expected);
    EXPECT_EQ(expected.size(), 979 + 2);
    ASSERT_EQ(observer.rows.size(), 1);
    const FileRow& row = observer.rows[0];
    EXPECT_EQ(row.arquivo, QStringLiteral("EMP0114.TXT"));
    EXPECT_EQ(row.tipo, QStringLiteral("BALANCETE_01"));
    // The closing record counts as a line. With no data lines the state is NoInformation, not
    // Success.
    EXPECT_EQ(row.linhas, QStringLiteral("1"));
    EXPECT_EQ(row.state, FileState::NoInformation);
    EXPECT_TRUE(row.status.isEmpty());
    EXPECT_TRUE(row.tamanho.endsWith(QStringLiteral(" Kb")));
    EXPECT_EQ(run->closedFiles(), QStringList{path(QStringLiteral("EMP0114.TXT"))});
}

TEST_F(RunTest, RecordsAreNumberedWindows1252LinesWithCrLf) {
    ASSERT_TRUE(run->Criar_Arquivo(kEoc));
    // Text is left-aligned and padded with blanks to 6 ("AÇÃO" plus two blanks). Numbers are
    // right-aligned with zeros (7 as 000007), then comes the line's sequence 000001: 2 + 6 + 6 + 6
    // = 20.
    run->GravaRegistro(kNome, {QStringLiteral("AÇÃO"), 7});
    EXPECT_EQ(run->VsLinha(), QStringLiteral("10AÇÃO  000007000001"));
    // The V field writes the value with a decimal comma and two decimals, sign first, filled with
    // zeros to six places: -00,50.
    run->GravaRegistro(kValor, {QStringLiteral("é"), Decimal(-5, 1)});
    // Seq is the number the next line will get, 3 after two records; QtdLinha counts only the data
    // lines.
    EXPECT_EQ(run->Seq(), 3);
    EXPECT_EQ(run->QtdLinha(), 2);
    run->Fechar_Arquivo();

    // The file holds Windows-1252 bytes, one per character (Ç as C7, Ã as C3, é as E9), so each
    // line keeps exactly its 20 positions.
    const QByteArray expected = QByteArray("10A\xC7\xC3O  000007000001\r\n") + "11\xE9     -00,50000002\r\n" +
                                "99" + QByteArray(12, ' ') + "000003\r\n";
    const QByteArray bytes = readFile(path(QStringLiteral("EOC0114.TXT")));
    EXPECT_EQ(bytes, expected);
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty()) {
            // Splitting at LF leaves the CR on each line, hence 21.
            EXPECT_EQ(line.size(), 21) << "20 positions and the CR";
        }
    }
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("3"));
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

TEST_F(RunTest, IdentificationFileWithoutRowIsEmptyWithoutClosingRecord) {
    static const RecordLayout reg10{"10", {campo("Município", N, 20)}};
    // A layout with Closing::None; its name takes no month suffix, so the file is IDE.TXT.
    static const FileLayout ide{"IDE", {&reg10}, FileLayout::Closing::None};
    ASSERT_TRUE(run->Criar_Arquivo(ide));
    run->Fechar_Arquivo();
    // With no rows and no closing record the file is created empty. Its row reads Success, not
    // NoInformation as an empty file with a closing record does.
    EXPECT_EQ(readFile(path(QStringLiteral("IDE.TXT"))), QByteArray());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("IDE.TXT"))));
    EXPECT_EQ(observer.rows[0].linhas, QStringLiteral("0"));
    EXPECT_EQ(observer.rows[0].state, FileState::Success);
}

TEST_F(RunTest, OverflowIsCutAndLoggedAsAnErrorNamingTheTablesFieldFileAndLine) {
    ASSERT_TRUE(run->Criar_Arquivo(kEmp));
    run->GravaRegistro(kEmpenho, {5});
    // Seven characters going into 4 positions keep the last four, "4567". Four blanks and the
    // sequence 000002 follow: "10" + "4567" + "    " + "000002", 16 wide.
    run->GravaRegistro(kEmpenhoCurto, {QStringLiteral("1234567")});
    EXPECT_EQ(run->VsLinha(), QStringLiteral("104567    000002"));

    ASSERT_EQ(log.size(), 1);
    const LogRow row = log.rows().first();
    EXPECT_EQ(row.status, QStringLiteral("ERRO"));
    EXPECT_EQ(row.tipoArquivo, QStringLiteral("EMP0114.TXT"));
    // The log row names the file in tipoArquivo and the field in arquivo, with the line the cut
    // value was written to.
    EXPECT_EQ(row.arquivo, QStringLiteral("NROEMPENHO"));
    EXPECT_EQ(row.registro, 2);
    EXPECT_EQ(
        row.descricao,
        QStringLiteral("O valor \"1234567\" não cabe nas 4 posições do campo \"NROEMPENHO\" e foi gravado "
                       "como \"4567\"."));
    // ErrosGeral counts errors over the whole run and QtdErros those of the open file; both are 1
    // here.
    EXPECT_EQ(run->ErrosGeral(), 1);
    EXPECT_EQ(run->QtdErros(), 1);

    run->advertencia(QStringLiteral("Campo"), QStringLiteral("Aviso"), QString());
    EXPECT_EQ(log.rows().last().status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(log.rows().last().registro, 3) << "against the line about to be written";
    run->Fechar_Arquivo();
    // At close, the file's error count goes into its status and its state becomes Errors.
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("1 REGISTROS COM ERROS!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Errors);
}

// The layout's own rules: fixed texts, a date or zeros, the last digits of a code, and a block
// formatted once for the records that repeat it (its finding reported once).
TEST_F(RunTest, LayoutRulesAndBlocks) {
    // A key of two 2-digit numbers, formatted once as a block and then placed in records of both
    // types.
    static const Campos chave{campo("Órgão", N, 2), campo("Unidade", N, 2)};
    static const RecordLayout reg10{
        "10", {bloco(chave), fixo("Tipo", "04"), dataOuZeros("Data da Lei"), ultimosDigitos("Telefone", 5)}};
    static const RecordLayout reg11{"11", {bloco(chave), emBranco(15)}};
    static const FileLayout lei{"AOC", {&reg10, &reg11}};
    ASSERT_TRUE(run->Criar_Arquivo(lei));
    const BlocoFormatado orgaoUnidade = run->formata(chave, {QStringLiteral("123"), 1});
    // The date is written as day, month and year in 8 digits (16122013), and the phone keeps its
    // last five digits, "14455".
    run->GravaRegistro(reg10, {orgaoUnidade, QDate(2013, 12, 16), QStringLiteral("(67) 3321-4455")});
    run->GravaRegistro(reg11, {orgaoUnidade});
    // A null date becomes eight zeros and an empty phone five zeros. This key fits, so nothing
    // more is logged.
    run->GravaRegistro(reg10, {run->formata(chave, {1, 2}), QVariant(), QString()});
    run->Fechar_Arquivo();
    // Each line is 27 wide: 2 + 4 + 2 + 8 + 5 + 6 for type 10, 2 + 4 + 15 + 6 for type 11, and 2 +
    // 19 blanks + 6 for the closing record.
    EXPECT_EQ(readFile(path(QStringLiteral("AOC0114.TXT"))), QByteArray("102301"
                                                                        "04"
                                                                        "16122013"
                                                                        "14455"
                                                                        "000001\r\n"
                                                                        "112301" +
                                                                        QByteArray(15, ' ') +
                                                                        "000002\r\n"
                                                                        "100102"
                                                                        "04"
                                                                        "00000000"
                                                                        "00000"
                                                                        "000003\r\n"
                                                                        "99" +
                                                                        QByteArray(19, ' ') + "000004\r\n"));
    ASSERT_EQ(log.size(), 1) << "the key's overflow is reported once, for the line it was formatted on";
    EXPECT_EQ(log.rows().first().arquivo, QStringLiteral("Órgão"));
    EXPECT_EQ(log.rows().first().registro, 1);
}

// A writer that uses its tables against themselves is stopped before a wrong line is written.
TEST_F(RunTest, LayoutsUsedAgainstTheirTablesAreRefused) {
    // kNome is 20 wide and kEmpenho 16, so the layout itself cannot be built.
    EXPECT_THROW(FileLayout("XXX", {&kNome, &kEmpenho}), std::logic_error) << "records of two widths";
    ASSERT_TRUE(run->Criar_Arquivo(kEmp));
    // kNome is not one of kEmp's record types.
    EXPECT_THROW(run->GravaRegistro(kNome, {QStringLiteral("A"), 1}), std::logic_error)
        << "another file's record";
    EXPECT_THROW(run->GravaRegistro(kEmpenho, {1, 2}), std::logic_error) << "one value too many";
    // A raw line is checked against the file's width, 16, before it is written.
    EXPECT_THROW(run->GravaLinha(QStringLiteral("10")), std::logic_error) << "a line of another width";
    // None of the refused calls wrote a line or used a sequence number.
    EXPECT_EQ(run->QtdLinha(), 0);
    // Drops the open file without a closing record, so the test ends with nothing open.
    run->abandonOpenFile();
}

TEST_F(RunTest, LogCountsErrorsOnceAndSkipsDuplicates) {
    static const FileLayout emp{"EMP", 20};
    static const FileLayout anl{"ANL", 20};
    ASSERT_TRUE(run->Criar_Arquivo(emp));
    const QString campo = QStringLiteral("Código Função");
    const QString descricao = QStringLiteral("O código 99 de Função não existe na tabela oficial do TCE");
    // Records a warning on the open file at the given line, through the general call that takes a
    // severity and a file name.
    const auto aviso = [&](int linha) {
        run->achado(GenerationRun::Gravidade::Advertencia, run->Arq(), campo, descricao, QString(), linha);
    };
    // Findings are told apart by file, field, description and severity. The line number plays no
    // part, so the same error given for record 7 is a duplicate.
    run->erro(campo, descricao, QString(), 1);
    run->erro(campo, descricao, QString(), 7);  // same finding, other line: a duplicate
    aviso(8);                                   // a warning is another finding
    aviso(9);                                   // duplicate warning
    run->erro(campo, QStringLiteral("Outra descrição"), QString(), 9);
    run->Fechar_Arquivo();
    ASSERT_TRUE(run->Criar_Arquivo(anl));
    // Without a line number, the finding goes against the next line of the new file, which is 1,
    // as rows[3] shows.
    run->erro(campo, descricao, QString());  // same text, another file: a new row
    run->Fechar_Arquivo();

    // Four rows are kept: the error at 1, the warning at 8, the other description at 9 and the ANL
    // error. The repeated error and the repeated warning are counted as duplicates.
    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(log.duplicates(), 2);
    EXPECT_EQ(run->ErroIgnorado(), 2);
    // Three errors: EMP's two distinct ones and ANL's. Warnings and duplicates are left out.
    EXPECT_EQ(run->ErrosGeral(), 3) << "warnings and duplicates are not errors";
    EXPECT_EQ(run->QtdErros(), 1) << "errors of the open file only";
    // The observer gets the running error total each time a new error is counted, and the
    // duplicate total each time a duplicate is skipped.
    EXPECT_EQ(observer.errorCounts,
              (QStringList{QStringLiteral("1 Erro Encontrado."), QStringLiteral("2 Erros Encontrados."),
                           QStringLiteral("3 Erros Encontrados.")}));
    EXPECT_EQ(observer.duplicateCounts, (QStringList{QStringLiteral("1 Erro Ignorados Duplicados."),
                                                     QStringLiteral("2 Erros Ignorados Duplicados.")}));
    // EMP's status counts its two distinct errors; its warning is not among them.
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("2 REGISTROS COM ERROS!"));
    const QList<LogRow> rows = log.rows();
    EXPECT_EQ(rows[0].registro, 1);
    EXPECT_EQ(rows[1].status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(rows[3].tipoArquivo, QStringLiteral("ANL0114.TXT"));
    EXPECT_EQ(rows[3].registro, 1);
}

TEST_F(RunTest, WarningsOnlyGiveTheWarningStatus) {
    // A width-only layout with no closing record, so only the finding decides its status.
    static const FileLayout rec{"REC", 20, FileLayout::Closing::None};
    ASSERT_TRUE(run->Criar_Arquivo(rec));
    run->advertencia(QStringLiteral("Campo"), QStringLiteral("Aviso"), QString());
    run->Fechar_Arquivo();
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Warnings);
    EXPECT_EQ(run->ErrosGeral(), 0);
}

TEST_F(RunTest, UntickedUnlistedAndClosingRunsWriteNothing) {
    static const FileLayout emp{"EMP", 20};
    static const FileLayout rec{"REC", 20};
    static const FileLayout desconhecido{"XY-", 20};
    RunContext& ctx = run->context();
    // Only items whose text starts with REC stay ticked, so EMP is listed but not ticked.
    for (FileItem& item : ctx.files)
        item.ticked = item.text.startsWith(QStringLiteral("REC"));
    // An unticked file is refused with no message and no row.
    EXPECT_FALSE(run->Criar_Arquivo(emp));
    EXPECT_TRUE(observer.messages.isEmpty()) << "an unticked file is skipped silently";

    // A name that is not in the list at all is refused with a message naming it.
    EXPECT_FALSE(run->Criar_Arquivo(desconhecido));
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Arquivo não Listado. Nome: XY-0114 (XY 0114)"));

    // REC is listed and ticked, and DescrARQ then gives that item's text.
    EXPECT_TRUE(run->VerificaSeFazArquivo(QStringLiteral("REC0114")));
    EXPECT_EQ(run->DescrARQ(), QStringLiteral("REC   - ARQUIVO DAS RECEITAS"));
    // Once a close is requested, every file is refused, even a ticked one, and neither a row nor a
    // file is made.
    run->requestClose();
    EXPECT_FALSE(run->Criar_Arquivo(rec));
    EXPECT_TRUE(observer.rows.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REC0114.TXT"))));
}

TEST_F(RunTest, FileThatCannotBeWrittenLeavesNothingBehind) {
    static const RecordLayout reg10{"10", {campo("Texto", S, 42)}};
    static const FileLayout emp{"EMP", {&reg10}};
    {
        // A complete file from an earlier run sits where this run will write.
        QFile old(path(QStringLiteral("EMP0114.TXT")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier run's complete file\r\n");
    }
    // Every file the run opens goes to a device with 100 bytes of room.
    env.openDevice = [](const QString&) { return std::make_unique<FailDevice>(100); };
    // A new run is built after openDevice is set, and its context is reset. Only the folder, the
    // list and the month suffix are filled, enough to name the file EMP0114.TXT.
    run = std::make_unique<GenerationRun>(env, observer, hooks, log);
    run->context() = RunContext{};
    run->context().pathTXT = dir.path() + u'/';
    run->context().files = fileList(RunKind::Monthly, true);
    run->context().mesAno = QStringLiteral("0114");
    run->startFileList(1);

    ASSERT_TRUE(run->Criar_Arquivo(emp));
    // The earlier file is removed when the new one is created, so a failed run cannot leave an
    // older file that looks current.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EMP0114.TXT")))) << "the old file goes first";
    // Each line is 2 + 42 + 6 = 50 positions plus CR LF, 52 bytes.
    run->GravaRegistro(reg10, {QString(42, u'A')});
    try {
        // The two lines need 104 bytes, more than the 100 the device takes, so the write fails
        // here.
        run->GravaRegistro(reg10, {QString(42, u'B')});
        FAIL() << "a full disk must be reported";
    } catch (const RunError& error) {
        // The error names the file and carries the device's own message.
        EXPECT_TRUE(error.text().contains(QStringLiteral("EMP0114.TXT")));
        EXPECT_TRUE(error.text().contains(QStringLiteral("Não há espaço disponível no disco")));
    }
    // After the failure the caller abandons the file: nothing stays open and nothing is left under
    // the file's name.
    run->abandonOpenFile();
    EXPECT_FALSE(run->hasOpenFile());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EMP0114.TXT"))));
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("ARQUIVO NÃO GERADO!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Errors);
    // A file that failed is not among the closed files.
    EXPECT_TRUE(run->closedFiles().isEmpty());
}

// On a full disk the file's last flush fails when it is closed: the run is told why and nothing, not
// even an empty file, stands in the file's place.
TEST_F(RunTest, FullDiskAtTheCloseLeavesNoEmptyFile) {
    karvo::test::DiscoCheio disco;
    // The test is skipped, with the helper's reason, where a full disk cannot be set up.
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    run->context().pathTXT = disco.path() + u'/';
    // The disk is filled before the file is created. The single short record is refused only when
    // the file is closed.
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
    // Abandoning after the failed close must leave no file at all, not even an empty one.
    run->abandonOpenFile();
    EXPECT_EQ(disco.arquivos(), QStringList());
    EXPECT_EQ(observer.rows.last().status, QStringLiteral("ARQUIVO NÃO GERADO!"));
    EXPECT_TRUE(run->closedFiles().isEmpty());
}

// A large file reaches the disk in blocks: every line comes out once, whole and in its place, across
// the blocks' edges.
TEST_F(RunTest, LargeFileComesOutWholeAndInOrder) {
    constexpr int kLinhas = 40000;  // 22 bytes a line: several blocks
    ASSERT_TRUE(run->Criar_Arquivo(kEoc));
    QByteArray expected;
    for (int i = 1; i <= kLinhas; ++i) {
        // One line in a thousand carries accented letters, so Windows-1252 bytes land in several
        // blocks too.
        const bool acento = i % 1000 == 0;
        run->GravaRegistro(kNome, {acento ? QStringLiteral("AÇÃO") : QStringLiteral("L"), i});
        // The number and the sequence are both i, since record i is line i of the file.
        expected += "10" + QByteArray(acento ? "A\xC7\xC3O  " : "L     ") +
                    QByteArray::number(i).rightJustified(6, '0') +
                    QByteArray::number(i).rightJustified(6, '0') + "\r\n";
    }
    run->Fechar_Arquivo();
    // The closing record takes sequence 40001, the line after the last record.
    expected += "99" + QByteArray(12, ' ') + QByteArray::number(kLinhas + 1).rightJustified(6, '0') + "\r\n";

    const QByteArray written = readFile(path(QStringLiteral("EOC0114.TXT")));
    // 40001 lines of 22 bytes make 880022. Sizes are compared first, then the bytes with
    // EXPECT_TRUE, so a mismatch does not print both arrays.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    for (const QByteArray& linha : written.split('\n')) {
        if (!linha.isEmpty()) {
            ASSERT_EQ(linha.size(), 20 + 1) << "each line 20 wide and its CR";
        }
    }
}

// A disk that fills while a large file is written fails the file there: the run is told why and
// nothing of the file is left.
TEST_F(RunTest, FullDiskWhileWritingLeavesNothing) {
    karvo::test::DiscoCheio disco;  // 64 KB: full before the file's first block is through
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    run->context().pathTXT = disco.path() + u'/';
    static const RecordLayout kReg10{"10", {campo("Texto", S, 42)}};
    static const FileLayout kCon{"CON", {&kReg10}};
    ASSERT_TRUE(run->Criar_Arquivo(kCon));
    // Counts the records written before the failure.
    int escritas = 0;
    try {
        for (; escritas < 100000; ++escritas)
            run->GravaRegistro(kReg10, {QStringLiteral("contrato")});
        FAIL() << "a full disk must be reported";
    } catch (const RunError& error) {
        EXPECT_TRUE(error.text().endsWith(QStringLiteral("disco cheio"))) << error.text().toStdString();
    }
    // The failure came long before the loop's end: 100000 lines of 52 bytes is over 5 MB.
    EXPECT_LT(escritas, 100000);
    run->abandonOpenFile();
    EXPECT_EQ(disco.arquivos(), QStringList());
    EXPECT_EQ(observer.rows.last().status, QStringLiteral("ARQUIVO NÃO GERADO!"));
}

TEST_F(RunTest, SaveFileIsOnlyInPlaceOnceClosed) {
    static const RecordLayout reg10{"10", {campo("Texto", S, 2)}};
    static const FileLayout con{"CON", {&reg10}};
    ASSERT_TRUE(run->Criar_Arquivo(con));
    run->GravaRegistro(reg10, {QStringLiteral("AB")});
    // A record is written but the file is not closed, so nothing has the final name yet.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("CON0114.TXT"))));
    run->abandonOpenFile();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("CON0114.TXT"))));
    // Abandoning also removes whatever the run was writing into, so the folder is left empty.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no temporary file left";
}

TEST_F(RunTest, MissingFolderIsReportedAtTheStart) {
    run->context().pathTXT = dir.filePath(QStringLiteral("nao-existe/"));
    // A folder that does not exist is reported when the file is created, before any record is
    // formatted.
    EXPECT_THROW(run->Criar_Arquivo(kEmp), RunError);
}

TEST_F(RunTest, FileNamesFollowTheSet) {
    // Monthly file names take mesAno, 0114; IDE and ORGAO keep their bare names.
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("REC")), QStringLiteral("REC0114"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("IDE")), QStringLiteral("IDE"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("ORGAO")), QStringLiteral("ORGAO"));
    run->context().kind = RunKind::Planning;
    // In a planning run the suffix is the exercise, 2014, and ORGAO still keeps its bare name.
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("LPP")), QStringLiteral("LPP2014"));
    EXPECT_EQ(run->nomeArquivo(QStringLiteral("ORGAO")), QStringLiteral("ORGAO"));
}

TEST_F(RunTest, LogIsSavedAsADataPacket) {
    // A finding recorded with no file open and no line number; its REGISTRO is saved as 0.
    run->achado(GenerationRun::Gravidade::Erro, QStringLiteral("FonteDeRecurso"),
                QStringLiteral(" Fonte de Recurso: 1.00.000"),
                QStringLiteral("Entidade/Ficha de DESPESA no VORNIS - Ficha: 1/10"),
                QStringLiteral("Acesse ..."));
    const QString file = path(QStringLiteral("LOG_ERROS.XML"));
    QString error;
    ASSERT_TRUE(log.save(file, &error)) << error.toStdString();

    karvo::dataset::DataSet loaded;
    loaded.loadFromFile(file);
    // The packet has the eight columns of a log row, in this order.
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

    // For a folder that does not exist, save returns false and puts a reason in error.
    EXPECT_FALSE(log.save(dir.filePath(QStringLiteral("nao-existe/LOG_ERROS.XML")), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
