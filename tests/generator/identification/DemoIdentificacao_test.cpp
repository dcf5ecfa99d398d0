// The demo municipality (db/demo, 30_identification.sql) through the driver with the program's
// hooks: the planning run writes the eleven planning files, the March 2014 run of the city hall
// its organ, supplier and unit files, and the identification and law files find nothing wrong.
#include "../DemoRequest.h"
#include "IdentificationFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The demo database is built once per suite and shared through the static pointer. Folders and the
// observer are members, so each test gets new ones.
class DemoIdentificacaoTest : public ::testing::Test {
  protected:
    // Built once before the first test, because loading the whole db/demo tree for every test
    // would repeat the same data.
    static void SetUpTestSuite() { db = new karvo::test::TestDatabase({QStringLiteral("db/demo")}); }
    // The demo's data folder carries its software supplier.
    void SetUp() override {
        // Copied before every test, because MonthlyRunWithoutTheSupplierSection removes the file
        // from its own folders.
        QFile::copy(karvo::test::sourcePath(QStringLiteral("db/demo/data/TCEMSPARAM.INI")),
                    folders.data() + QStringLiteral("/TCEMSPARAM.INI"));
    }
    // Deletes the shared database after the last test and resets the pointer, so it never points
    // at a freed object.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    // The archive's entries, each line of the listed court files checked for its width.
    QMap<QString, QStringList> run(const RunRequest& request, const QString& zip,
                                   const QMap<QString, int>& widths) {
        // The standard hooks make the driver run as the program does, including building the zip
        // whose entries are read below.
        Driver driver(environment(db->connection(), folders), observer, RunHooks::standard());
        // When the run does not complete, the observer's messages joined by '|' are printed to
        // show why.
        EXPECT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
            << observer.messageTexts().join(u'|').toStdString();
        // A log row whose file type is among the checked files fails the test and prints its file,
        // field and description. Rows for files not listed in widths are allowed.
        for (const LogRow& row : driver.log().rows())
            EXPECT_FALSE(widths.contains(row.tipoArquivo))
                << row.tipoArquivo.toStdString() << ": " << row.arquivo.toStdString() << ": "
                << row.descricao.toStdString();
        // Each archive entry is decoded into its court lines, keyed by the entry's name.
        QMap<QString, QStringList> files;
        const auto entries = zipEntries(zip);
        for (auto it = entries.begin(); it != entries.end(); ++it)
            files.insert(it.key(), courtLines(it.value()));
        // Each listed file must be in the archive, and each of its lines must have its exact
        // width. For example, every line of ORGAO.TXT in planning must be 23 wide.
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            EXPECT_TRUE(files.contains(it.key())) << it.key().toStdString();
            for (const QString& line : files.value(it.key()))
                EXPECT_EQ(line.size(), it.value()) << it.key().toStdString() << ": " << line.toStdString();
        }
        return files;
    }

    // Owned by the suite, not by a test; set in SetUpTestSuite and deleted in TearDownTestSuite.
    static karvo::test::TestDatabase* db;
    Folders folders;
    RecordingObserver observer;
};

// Starts null until SetUpTestSuite creates the database.
karvo::test::TestDatabase* DemoIdentificacaoTest::db = nullptr;

TEST_F(DemoIdentificacaoTest, PlanningRunWritesTheElevenFiles) {
    // The law texts, as the user leaves them in the run's folder.
    const QString pasta = folders.output() + QStringLiteral("/PPA_LDO_LOA/");
    // The names are written in mixed case, and the archive keeps them as written, so loa01214.DOC
    // keeps its lower-case stem.
    writeFile(pasta + QStringLiteral("LDO01214.doc"), "LDO");
    writeFile(pasta + QStringLiteral("loa01214.DOC"), "LOA");
    writeFile(pasta + QStringLiteral("PPA01214.doc"), "PPA");

    // Only the court text files are width-checked. The law documents are free text and have no
    // fixed width.
    const QMap<QString, int> widths{
        {QStringLiteral("ORGAO.TXT"), 23},    {QStringLiteral("ISI2014.TXT"), 534},
        {QStringLiteral("UOC2014.TXT"), 64},  {QStringLiteral("LPP2014.TXT"), 318},
        {QStringLiteral("LDO2014.TXT"), 318}, {QStringLiteral("LOC2014.TXT"), 318}};
    const auto files =
        run(planningRequest(folders.output()), pasta + QStringLiteral("PPA_LDO_LOA.zip"), widths);
    // There are fourteen entries: eleven planning files and three law texts. QMap orders keys by
    // code unit, so loa01214.DOC sorts after every upper-case name.
    EXPECT_EQ(files.keys(), (QStringList{QStringLiteral("AMP2014.TXT"), QStringLiteral("DSP2014.TXT"),
                                         QStringLiteral("IDE.TXT"), QStringLiteral("ISI2014.TXT"),
                                         QStringLiteral("LDO01214.doc"), QStringLiteral("LDO2014.TXT"),
                                         QStringLiteral("LOC2014.TXT"), QStringLiteral("LPP2014.TXT"),
                                         QStringLiteral("ORGAO.TXT"), QStringLiteral("PPA01214.doc"),
                                         QStringLiteral("PRO2014.TXT"), QStringLiteral("REC2014.TXT"),
                                         QStringLiteral("UOC2014.TXT"), QStringLiteral("loa01214.DOC")}));

    // An organ line is 2+2+11+2+6 = 23. The closing record of width 23 takes sequence 3, after the
    // two organs.
    EXPECT_EQ(files.value(QStringLiteral("ORGAO.TXT")),
              (QStringList{QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("11144477735") +
                               QStringLiteral("01") + QStringLiteral("000001"),
                           QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("12345678909") +
                               QStringLiteral("02") + QStringLiteral("000002"),
                           closingRecord(23, 3)}));
    // The chamber: organ 02, unit 03.
    EXPECT_EQ(files.value(QStringLiteral("UOC2014.TXT")).value(1),
              QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("03") +
                  s(QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"), 50) + QStringLiteral("02") +
                  QStringLiteral("000002"));
    const QStringList lpp = files.value(QStringLiteral("LPP2014.TXT"));
    ASSERT_EQ(lpp.size(), 5);
    // The law record is 2+6+8, followed by 296 blanks and the sequence of 6, which makes the 318
    // width of LPP.
    EXPECT_EQ(lpp[0], QStringLiteral("10") + QStringLiteral("001234") + QStringLiteral("20112013") +
                          QString(296, u' ') + QStringLiteral("000001"));
    EXPECT_EQ(lpp[2], QStringLiteral("20") + QStringLiteral("001300") + QStringLiteral("20122013") +
                          QString(296, u' ') + QStringLiteral("000003"));
    const QStringList ldo = files.value(QStringLiteral("LDO2014.TXT"));
    ASSERT_EQ(ldo.size(), 5);
    // Five values of 14 take 70 positions, plus 2 of type, 240 blanks and a sequence of 6, which
    // makes 318. A negative value carries its sign in the first of its 14 positions.
    EXPECT_EQ(ldo[2], QStringLiteral("20") + QStringLiteral("00003500000,00") +
                          QStringLiteral("00003450000,00") + QStringLiteral("00000050000,00") +
                          QStringLiteral("-0000020000,00") + QStringLiteral("00000120000,00") +
                          QString(240, u' ') + QStringLiteral("000003"));
    // Record 21 has six values of 14 (84 positions), so its blank filler shrinks to 226 to keep
    // the line at 318.
    EXPECT_EQ(ldo[3], QStringLiteral("21") + QStringLiteral("00000600000,00") +
                          QStringLiteral("00000580000,00") + QStringLiteral("00000570000,00") +
                          QStringLiteral("00000590000,00") + QStringLiteral("00000560000,00") +
                          QStringLiteral("00000600000,00") + QString(226, u' ') + QStringLiteral("000004"));
    // 2+6+8, three percentages of 6, 278 blanks and a sequence of 6 make 318.
    EXPECT_EQ(files.value(QStringLiteral("LOC2014.TXT")).value(0),
              QStringLiteral("10") + QStringLiteral("001250") + QStringLiteral("15122013") +
                  QStringLiteral("020,00") + QStringLiteral("000,00") + QStringLiteral("000,00") +
                  QString(278, u' ') + QStringLiteral("000001"));
}

TEST_F(DemoIdentificacaoTest, MonthlyRunWritesOrganSupplierAndUnits) {
    RunRequest request = demoMonthlyRequest(folders.output());
    const QMap<QString, int> widths{{QStringLiteral("ORGAO.TXT"), 413},
                                    {QStringLiteral("ISI0314.TXT"), 638},
                                    {QStringLiteral("UOC0314.TXT"), 390}};
    // The monthly run for March zips into BALANCETE_03.zip under the BALANCETE folder.
    const auto files = run(request, folders.output() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"), widths);

    // The address block is 50+20+20+2+8+10 = 110 positions. It is reused by the organ line and the
    // manager lines.
    const QString endereco = s(QStringLiteral("RUA DAS PALMEIRAS,250"), 50) +
                             s(QStringLiteral("CENTRO"), 20) + s(QStringLiteral("VALE DO SOL"), 20) +
                             QStringLiteral("MS") + QStringLiteral("79000000") + QStringLiteral("6730001000");
    // 2+2+11+8+8+50+2+14+50+50+110+100+6 = 413. The e-mail here is padded to 100 positions.
    EXPECT_EQ(
        files.value(QStringLiteral("ORGAO.TXT")),
        (QStringList{QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("11144477735") +
                         QStringLiteral("01032014") + QStringLiteral("31032014") +
                         s(QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"), 50) + QStringLiteral("01") +
                         QStringLiteral("11222333000181") + s(QStringLiteral("JOÃO DA SILVA"), 50) +
                         s(QStringLiteral("PREFEITO MUNICIPAL"), 50) + endereco +
                         s(QStringLiteral("prefeito@valedosol.ms.gov.br"), 100) + QStringLiteral("000001"),
                     closingRecord(413, 2)}));
    // Only the count is checked: one supplier line and the closing record.
    EXPECT_EQ(files.value(QStringLiteral("ISI0314.TXT")).size(), 2);

    // The run's unit (organ 01, unit 02), then the unit 01 that the March organ change took from organ
    // 02 (db/demo/70 and 90), each with the entity's responsible persons.
    const QStringList uoc = files.value(QStringLiteral("UOC0314.TXT"));
    // There are five lines per unit for two units, plus the closing record, which makes 11.
    ASSERT_EQ(uoc.size(), 11);
    // A unit line is 2+4+50+2, then 326 blanks and a sequence of 6, which makes 390.
    const auto unidade = [](const QString& orgaoUnidade, const QString& seq) {
        return QStringLiteral("10") + orgaoUnidade +
               s(QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"), 50) + QStringLiteral("01") +
               QString(326, u' ') + seq;
    };
    // A manager line adds up to 390 with the e-mail cut to 80 instead of the organ line's 100,
    // followed by 58 blanks before the sequence.
    const auto gestor = [&](const QString& orgaoUnidade, const QString& seq) {
        return QStringLiteral("11") + orgaoUnidade + QStringLiteral("11144477735") +
               QStringLiteral("01032014") + QStringLiteral("2") + QStringLiteral("31032014") +
               s(QStringLiteral("JOÃO DA SILVA"), 50) + s(QStringLiteral("PREFEITO MUNICIPAL"), 50) +
               endereco + s(QStringLiteral("prefeito@valedosol.ms.gov.br"), 80) + QStringLiteral("06") +
               QString(58, u' ') + seq;
    };
    // 2+4+11+8+8+50+11+2+2+14+80+50+20+20+2+8+10+80+2+6 = 390.
    const auto contador = [](const QString& orgaoUnidade, const QString& seq) {
        return QStringLiteral("12") + orgaoUnidade + QStringLiteral("55566677720") +
               QStringLiteral("01032014") + QStringLiteral("31032014") +
               s(QStringLiteral("PEDRO ALVES"), 50) + s(QStringLiteral("MS-012345"), 11) +
               QStringLiteral("MS") + QStringLiteral("01") + QStringLiteral("00000000000000") +
               QString(80, u' ') + s(QStringLiteral("AVENIDA BRASIL,1020"), 50) +
               s(QStringLiteral("JARDIM AMÉRICA"), 20) + s(QStringLiteral("VALE DO SOL"), 20) +
               QStringLiteral("MS") + QStringLiteral("79000100") + QStringLiteral("6730001010") +
               s(QStringLiteral("contabilidade@valedosol.ms.gov.br"), 80) + QStringLiteral("06") + seq;
    };
    EXPECT_EQ(uoc[0], unidade(QStringLiteral("0102"), QStringLiteral("000001")));
    EXPECT_EQ(uoc[1], gestor(QStringLiteral("0102"), QStringLiteral("000002")));
    EXPECT_EQ(uoc[2], contador(QStringLiteral("0102"), QStringLiteral("000003")));
    // Records 13 and 14 are checked only by type and organ/unit prefix.
    EXPECT_EQ(uoc[3].left(6), QStringLiteral("130102"));
    EXPECT_EQ(uoc[4].left(6), QStringLiteral("140102"));
    EXPECT_EQ(uoc[5], unidade(QStringLiteral("0201"), QStringLiteral("000006")));
    EXPECT_EQ(uoc[6], gestor(QStringLiteral("0201"), QStringLiteral("000007")));
    EXPECT_EQ(uoc[7], contador(QStringLiteral("0201"), QStringLiteral("000008")));
    EXPECT_EQ(uoc[8].left(6), QStringLiteral("130201"));
    EXPECT_EQ(uoc[9].left(6), QStringLiteral("140201"));
    // The closing record takes sequence 11, after the ten unit lines.
    EXPECT_EQ(uoc[10], closingRecord(390, 11));
}

// A data folder without the supplier's section: the run ends with the ISI errors naming it, and no
// file of the archive holds a supplier the installation did not give.
TEST_F(DemoIdentificacaoTest, MonthlyRunWithoutTheSupplierSection) {
    // The supplier section is taken away before the run, so the supplier can come only from
    // somewhere else.
    QFile::remove(folders.data() + QStringLiteral("/TCEMSPARAM.INI"));
    RunRequest request = demoMonthlyRequest(folders.output());
    Driver driver(environment(db->connection(), folders), observer, RunHooks::standard());
    // The run still completes; the missing section becomes logged errors, not a failed run.
    EXPECT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();

    // The message shows the path with native separators, so the expected text is built the same
    // way.
    const QString ini = QDir::toNativeSeparators(folders.data() + QStringLiteral("/TCEMSPARAM.INI"));
    QStringList isi;
    // The ISI rows are collected as status|description so that each one compares as a single
    // string.
    for (const LogRow& row : driver.log().rows())
        if (row.tipoArquivo == u"ISI0314.TXT")
            isi << row.status + u'|' + row.descricao;
    ASSERT_EQ(isi.size(), 13);
    EXPECT_EQ(isi.constFirst(),
              QStringLiteral("ERRO|A chave CNPJ da seção [FORNECEDOR_SISTEMA] do arquivo ") + ini +
                  QStringLiteral(" não foi informada."));

    const auto entries = zipEntries(folders.output() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    // Without a supplier, ISI holds only its closing record, numbered 1.
    EXPECT_EQ(courtLines(entries.value(QStringLiteral("ISI0314.TXT"))), QStringList{closingRecord(638, 1)});
    // The identity the program once carried is in none of them.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        for (const char* inventado :
             {"12345678000195", "KARVO SISTEMAS", "AFONSO PENA", "CARLOS EDUARDO MENDES"})
            EXPECT_FALSE(it.value().contains(inventado)) << it.key().toStdString() << ": " << inventado;
    // The run's summary is the error one.
    ASSERT_FALSE(observer.messages.isEmpty());
    // The caption of the final message reports the run as an error even though its status is
    // Completed.
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("ERRO"));
}

}  // namespace
