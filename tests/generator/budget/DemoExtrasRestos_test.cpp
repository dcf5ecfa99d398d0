// March 2014 of the demo municipality (db/demo) with the city hall's extra-budgetary type registered
// and its extra movements and carried-over payment of tests/fixtures/budget/demo_extras.sql, through
// the real driver and hooks: EXT, AEX, RSP and CON have content and no finding.
#include "../DemoRequest.h"
#include "../LinhasTribunal.h"
#include "../checks/ChecksFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Decodes the bytes as CP1252 and splits them on CRLF. A file that ends in CRLF leaves one empty
// last element, which is dropped: "A\r\nB\r\n" gives ["A","B",""] and then ["A","B"]. Empty bytes
// give [""] and then an empty list, so confere's count check reports an empty file.
QStringList linhasDe(const QByteArray& bytes) {
    QStringList lines = karvo::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The count is asserted first, so a file of the wrong length prints whole and no line is indexed
// past the end. The ASSERT returns only from this helper, and the test goes on. The lines are then
// compared one by one with EXPECT, so every differing line is reported with its 1-based number.
void confere(const QStringList& lines, const QStringList& expected, const char* arquivo) {
    ASSERT_EQ(lines.size(), expected.size()) << arquivo << "\n" << lines.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << arquivo << " linha " << i + 1;
}

// One run of March with the extra fixture loaded. It checks that the log holds no finding for the
// four files, that every line has its record width, and that each file's content matches exactly.
TEST(DemoExtrasRestos, ExtrasRestosEContratosDeMarco) {
    karvo::test::TestDatabase db({QStringLiteral("db/demo")});
    // Loaded before the driver runs, so the run reads the fixture's rows together with the demo
    // base.
    db.runFixture(QStringLiteral("budget/demo_extras.sql"));
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    RecordingObserver observer;
    Driver driver(ambiente(db.connection(), pastas), observer, RunHooks::standard());
    // The request writes under pastas.saida(), which is the same folder the zip is read from
    // below.
    RunRequest request = demoMonthlyRequest(pastas.saida());
    // If the run did not complete, the test stops here, with every observer message joined by '|'
    // to show why.
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();

    // Only log rows naming one of these four files fail this test; findings in the month's other
    // files are left to other tests.
    const QStringList nossos{"EXT0314.TXT", "AEX0314.TXT", "RSP0314.TXT", "CON0314.TXT"};
    for (const LogRow& row : driver.log().rows())
        EXPECT_FALSE(nossos.contains(row.tipoArquivo))
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    // Every file checked here comes from the month's zip and not from loose files in the output
    // folder.
    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList ext = linhasDe(zip.value(QStringLiteral("EXT0314.TXT")));
    const QStringList aex = linhasDe(zip.value(QStringLiteral("AEX0314.TXT")));
    const QStringList rsp = linhasDe(zip.value(QStringLiteral("RSP0314.TXT")));
    const QStringList con = linhasDe(zip.value(QStringLiteral("CON0314.TXT")));
    // Each width equals the trailer record 99's length. For EXT that is 2 + 82 blanks + 6-digit
    // sequence = 90; likewise AEX 2+70+6 = 78, RSP 2+149+6 = 157, CON 2+931+6 = 939.
    EXPECT_EQ(larguraErrada(ext, 90), QStringList());
    EXPECT_EQ(larguraErrada(aex, 78), QStringList());
    EXPECT_EQ(larguraErrada(rsp, 157), QStringList());
    EXPECT_EQ(larguraErrada(con, 939), QStringList());

    // Account 67891-2 of the city hall: unit (the run's, 02), bank, agency, account, check digit, class.
    const QString conta = QStringLiteral(
        "02"
        "001"
        "1234"
        "000000067891"
        "2"
        "01");
    // One description is shared by the receipt of 700,00 and the payment of 600,00, since both
    // belong to the same extra-budgetary type.
    const QString inss = texto(QStringLiteral("INSS RETIDO DOS SERVIDORES"), 50);
    // Organ 01, unit 02, category 0 for a receipt, then type, subtype, breakdown and the extra
    // number: 4+1+2+3+3+6 = 19 characters of key.
    const QString recebido = QStringLiteral(
        "0102"
        "0"
        "01"
        "001"
        "001"
        "096001");
    // Same layout as the receipt's key, but with category 1 and its own extra number 096010.
    const QString pago = QStringLiteral(
        "0102"
        "1"
        "01"
        "001"
        "001"
        "096010");
    // The demo's own extra payment (ficha 930, commitment key 92003, 100,00 in cash on 28/03, annulled
    // on 31/03) comes before ficha 960 among the payments.
    const QString pagoDemo = QStringLiteral(
        "0102"
        "1"
        "01"
        "001"
        "001"
        "092003");
    // Unit 02 and the cash account (bank 999, agency 9999, class 03). It takes the place of the
    // bank account in the demo's own payment.
    const QString caixa = QStringLiteral(
        "02"
        "999"
        "9999"
        "999999999999"
        "9"
        "03");
    // Each movement gives records 10, 11 and 12 under the same key, and the 6-digit sequence runs
    // 000001 to 000010 across the whole file, trailer included. Record 10 is 2+19+50+13+6 = 90
    // characters; record 11 adds the 24-character account and 26 blanks; record 12 adds source
    // 100000 and 20 blanks. The receipt comes first, then the payments with 092003 before 096010.
    confere(ext,
            {QStringLiteral("10") + recebido + inss +
                 QStringLiteral("0000000700,00"
                                "000001"),
             QStringLiteral("11") + recebido + conta + QStringLiteral("0000000700,00") + brancos(26) +
                 QStringLiteral("000002"),
             QStringLiteral("12") + recebido + conta +
                 QStringLiteral("100000"
                                "0000000700,00") +
                 brancos(20) + QStringLiteral("000003"),
             QStringLiteral("10") + pagoDemo + texto(QStringLiteral("INSS RETIDO DE FORNECEDORES"), 50) +
                 QStringLiteral("0000000100,00"
                                "000004"),
             QStringLiteral("11") + pagoDemo + caixa + QStringLiteral("0000000100,00") + brancos(26) +
                 QStringLiteral("000005"),
             QStringLiteral("12") + pagoDemo + caixa +
                 QStringLiteral("100000"
                                "0000000100,00") +
                 brancos(20) + QStringLiteral("000006"),
             QStringLiteral("10") + pago + inss +
                 QStringLiteral("0000000600,00"
                                "000007"),
             QStringLiteral("11") + pago + conta + QStringLiteral("0000000600,00") + brancos(26) +
                 QStringLiteral("000008"),
             QStringLiteral("12") + pago + conta +
                 QStringLiteral("100000"
                                "0000000600,00") +
                 brancos(20) + QStringLiteral("000009"),
             QStringLiteral("99") + brancos(82) + QStringLiteral("000010")},
            "EXT");

    // An AEX key is the EXT key followed by the annulment date as ddmmyyyy. For example, the
    // receipt of 700,00 has 100,00 reversed on 13/03.
    const QString estornado = recebido + QStringLiteral("13032014");
    // The payment of 600,00 has 50,00 given back on 17/03.
    const QString devolvido = pago + QStringLiteral("17032014");
    // The demo's payment of 100,00 is annulled whole on 31/03.
    const QString anuladoDemo = pagoDemo + QStringLiteral("31032014");
    // The records follow the order of EXT, not the dates: the 31/03 annulment sits between 13/03
    // and 17/03 because its payment comes before ficha 960's. Record 10 is 2+27+13+30+6 = 78
    // characters.
    confere(aex,
            {QStringLiteral("10") + estornado + QStringLiteral("0000000100,00") + brancos(30) +
                 QStringLiteral("000001"),
             QStringLiteral("11") + estornado + conta + QStringLiteral("0000000100,00") + brancos(6) +
                 QStringLiteral("000002"),
             QStringLiteral("12") + estornado + conta +
                 QStringLiteral("100000"
                                "0000000100,00"
                                "000003"),
             QStringLiteral("10") + anuladoDemo + QStringLiteral("0000000100,00") + brancos(30) +
                 QStringLiteral("000004"),
             QStringLiteral("11") + anuladoDemo + caixa + QStringLiteral("0000000100,00") + brancos(6) +
                 QStringLiteral("000005"),
             QStringLiteral("12") + anuladoDemo + caixa +
                 QStringLiteral("100000"
                                "0000000100,00"
                                "000006"),
             QStringLiteral("10") + devolvido + QStringLiteral("0000000050,00") + brancos(30) +
                 QStringLiteral("000007"),
             QStringLiteral("11") + devolvido + conta + QStringLiteral("0000000050,00") + brancos(6) +
                 QStringLiteral("000008"),
             QStringLiteral("12") + devolvido + conta +
                 QStringLiteral("100000"
                                "0000000050,00"
                                "000009"),
             QStringLiteral("99") + brancos(70) + QStringLiteral("000010")},
            "AEX");

    // Commitment 7 of 2013 under its old classification (no unit of its own: the run's, 02), paid
    // 500,00 in March; commitment 250 of 2013 (the demo's liquidations, its old unit 01), issued
    // 3.000,00 and paid whole on 21/03; commitment 3 of 2012 had no movement.
    confere(rsp,
            {QStringLiteral("10"
                            "01") +
                 QString(21, u'0') +
                 QStringLiteral("0002"
                                "02"
                                "04"
                                "122"
                                "2"
                                "002"
                                "339039"
                                "19") +
                 QStringLiteral("000007"
                                "12112013") +
                 texto(QStringLiteral("PAPELARIA CENTRAL LTDA"), 50) +
                 QStringLiteral("0000001200,00"
                                "0000001200,00"
                                "0000000500,00"
                                "000001"),
             QStringLiteral("10"
                            "01") +
                 QString(21, u'0') +
                 QStringLiteral("0002"
                                "01"
                                "04"
                                "122"
                                "2"
                                "002"
                                "339039"
                                "00") +
                 QStringLiteral("000250"
                                "20112013") +
                 texto(QStringLiteral("LABORATÓRIO VALE DO SOL LTDA"), 50) +
                 QStringLiteral("0000003000,00"
                                "0000003000,00"
                                "0000003000,00"
                                "000002"),
             QStringLiteral("99") + brancos(149) + QStringLiteral("000003")},
            "RSP");

    // Organ and unit 0102, the 20-digit contract number 1 and its year 2014, then a final digit
    // that both contracts share.
    const QString pavimentacao = QStringLiteral(
        "0102"
        "00000000000000000001"
        "2014"
        "1");
    // Contract number 2, of 2013, with the same layout as the paving contract's key.
    const QString limpeza = QStringLiteral(
        "0102"
        "00000000000000000002"
        "2013"
        "1");
    // The paving contract gives records 10, 11, 21 and 22, and the cleaning contract gives 10 and
    // 23, with one sequence across both. In record 22, the contract's 150.000,00 plus amendment
    // 0002's 15.000,00 give 165.000,00. In record 23, 2.000,00 and 8.000,00 add up to the cleaning
    // contract's 10.000,00.
    confere(con,
            {// The paving contract, signed in February and amended in March: type 2.
             QStringLiteral("10") + pavimentacao +
                 QStringLiteral("22333444000181"
                                "20022014"
                                "21022014"
                                "21022014"
                                "31122014"
                                "2") +
                 texto(QStringLiteral("PAVIMENTAÇÃO DA AVENIDA CENTRAL"), 255) +
                 QStringLiteral("0000150000,00") + texto(QStringLiteral("CONSTRUTORA VALE DO SOL LTDA"), 50) +
                 QStringLiteral("2"
                                "06"
                                "00") +
                 brancos(250) + brancos(245) +
                 QStringLiteral("00000003"
                                "2014"
                                "00000000000000152014"
                                "001"
                                "01"
                                "000001"),
             QStringLiteral("11") + pavimentacao +
                 QStringLiteral("01"
                                "0001"
                                "2014") +
                 brancos(200) + brancos(692) + QStringLiteral("000002"),
             QStringLiteral("21") + pavimentacao +
                 QStringLiteral("0001"
                                "26032014"
                                "0090") +
                 brancos(886) + QStringLiteral("000003"),
             QStringLiteral("22") + pavimentacao +
                 QStringLiteral("0002"
                                "27032014"
                                "0000015000,00"
                                "0000000000,00"
                                "0000165000,00") +
                 brancos(851) + QStringLiteral("000004"),
             // The cleaning contract of 2013, rescinded.
             QStringLiteral("10") + limpeza +
                 QStringLiteral("00052998224725"
                                "02052013"
                                "03052013"
                                "03052013"
                                "02052014"
                                "2") +
                 texto(QStringLiteral("LIMPEZA E CONSERVAÇÃO DOS PRÉDIOS PÚBLICOS"), 255) +
                 QStringLiteral("0000010000,00") + texto(QStringLiteral("JOSÉ FERREIRA"), 50) +
                 QStringLiteral("1"
                                "07"
                                "00") +
                 brancos(250) + brancos(245) +
                 QStringLiteral("00000009"
                                "2013"
                                "00000000000000402013"
                                "001"
                                "02"
                                "000005"),
             QStringLiteral("23") + limpeza +
                 QStringLiteral("0003"
                                "28032014"
                                "28032014"
                                "0000002000,00"
                                "0000008000,00") +
                 brancos(856) + QStringLiteral("000006"),
             QStringLiteral("99") + brancos(931) + QStringLiteral("000007")},
            "CON");
}

}  // namespace
