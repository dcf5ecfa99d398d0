// March 2014 of the demo municipality (db/demo) through the real driver and hooks, with the plan of
// accounts ticked: the revenue, amendment, commitment, annulment, works, liquidation, payment,
// payment-annulment and account files have content, none of them has a finding, the journal links point at
// their records and the revenue's, OPS's and CTB's amounts meet in the comparison.
#include "../DemoRequest.h"
#include "../LinhasTribunal.h"
#include "../checks/ChecksFixture.h"
#include "generator/registries/Registros.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

QStringList linhasDe(const QByteArray& bytes) {
    QStringList lines = karvo::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Record type and the given positions (from 1) of every line.
QStringList campos(const QStringList& lines, int from, int width) {
    QStringList out;
    for (const QString& line : lines)
        out << line.left(2) + u' ' + line.mid(from - 1, width);
    return out;
}

// The monthly run of March of the demo's city hall, with the plan of accounts ticked.
RunOutcome marco(Driver& driver, const Pastas& pastas) {
    // The text of the law that authorised March's amendment.
    writeFile(pastas.saida() + QStringLiteral("/BALANCETE/SUP130014.doc"), "lei 1300");
    RunRequest request = demoMonthlyRequest(pastas.saida());
    request.options.gerarPlanoConta = true;
    return driver.BtnConfirmaClick(request);
}

// Each test reads the demo's March run, made afresh for it.
class DemoMensal : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<Driver>(ambiente(db.connection(), pastas), observer, RunHooks::standard());
        ASSERT_EQ(marco(*driver, pastas).status, RunOutcome::Status::Completed)
            << observer.messageTexts().join(u'|').toStdString();
    }

    karvo::test::TestDatabase db{QStringList{QStringLiteral("db/demo")}};
    Pastas pastas{QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data")};
    RecordingObserver observer;
    std::unique_ptr<Driver> driver;
};

TEST_F(DemoMensal, EmpenhosObrasEContasDeMarco) {
    for (const LogRow& row : driver->log().rows())
        EXPECT_FALSE(QStringList({"REC0314.TXT", "ARE0314.TXT", "AOC0314.TXT", "COB0314.TXT", "EMP0314.TXT",
                                  "ANL0314.TXT", "EOC0314.TXT", "CTB0314.TXT"})
                         .contains(row.tipoArquivo))
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList rec = linhasDe(zip.value(QStringLiteral("REC0314.TXT")));
    const QStringList are = linhasDe(zip.value(QStringLiteral("ARE0314.TXT")));
    const QStringList aoc = linhasDe(zip.value(QStringLiteral("AOC0314.TXT")));
    const QStringList cob = linhasDe(zip.value(QStringLiteral("COB0314.TXT")));
    const QStringList emp = linhasDe(zip.value(QStringLiteral("EMP0314.TXT")));
    const QStringList anl = linhasDe(zip.value(QStringLiteral("ANL0314.TXT")));
    const QStringList eoc = linhasDe(zip.value(QStringLiteral("EOC0314.TXT")));
    const QStringList ctb = linhasDe(zip.value(QStringLiteral("CTB0314.TXT")));
    EXPECT_EQ(larguraErrada(rec, 160), QStringList());
    EXPECT_EQ(larguraErrada(are, 289), QStringList());
    EXPECT_EQ(larguraErrada(aoc, 86), QStringList());
    EXPECT_EQ(larguraErrada(cob, 324), QStringList());

    // Rubric and, for records 10, the month's revenue; for 11 the account and its amount.
    EXPECT_EQ(campos(rec, 7, 9), (QStringList{"10 011120200", "11 011120200", "12 011120200", "10 017210102",
                                              "11 017210102", "12 017210102", "10 917210102", "11 917210102",
                                              "12 917210102", "99 " + brancos(9)}));
    EXPECT_EQ(rec[3].mid(115, 39), QStringLiteral("0003000000,00"
                                                  "0000005000,00"
                                                  "0000005000,00"));
    EXPECT_EQ(rec[7].mid(15, 35), QStringLiteral("001"
                                                 "1234"
                                                 "000000067890"
                                                 "1"
                                                 "01"
                                                 "0000001000,00"));
    // The IPTU given back: rubric, amount; the account and source.
    EXPECT_EQ(campos(are, 7, 28),
              (QStringList{"10 0111202000000000200,00IMPOST", "11 0111202000011234000000067890",
                           "12 0111202000011234000000067890", "99 " + brancos(28)}));
    EXPECT_EQ(are[2].mid(37, 19), QStringLiteral("100000"
                                                 "0000000200,00"));
    // One action per ficha, the second amendment of the day numbered 2; the law after them. The
    // source's balance holds January's supplementation of ficha 1.
    EXPECT_EQ(campos(aoc, 3, 17),
              (QStringList{"10 00020102041222002", "11 00020102041222002", "12 00020102041222002",
                           "10 00030102103012003", "11 00030102103012003", "12 00030102103012003",
                           "90 13001401032014000", "99 " + brancos(17)}));
    EXPECT_EQ(aoc[2].mid(19, 61), QStringLiteral("339039"
                                                 "12032014"
                                                 "001"
                                                 "01"
                                                 "100"
                                                 "0000002000,00"
                                                 "0000160000,00"
                                                 "0000162000,00"));
    EXPECT_EQ(aoc[6].mid(16, 13), QStringLiteral("0000002000,00"));
    EXPECT_EQ(larguraErrada(emp, 979), QStringList());
    EXPECT_EQ(larguraErrada(anl, 349), QStringList());
    EXPECT_EQ(larguraErrada(eoc, 77), QStringList());
    EXPECT_EQ(larguraErrada(ctb, 96), QStringList());

    // Works code and year.
    EXPECT_EQ(campos(cob, 7, 8), (QStringList{"10 00022013", "10 00012014", "99 " + brancos(8)}));
    // Commitment number; for record 10 the date and gross value, for 12 the works.
    EXPECT_EQ(campos(emp, 28, 6), (QStringList{"10 000011", "11 000011", "12 000011", "10 000012",
                                               "11 000012", "10 000013", "11 000013", "99 " + brancos(6)}));
    EXPECT_EQ(emp[0].mid(571, 21), QStringLiteral("03032014"
                                                  "0000050000,00"));
    // The works: the unit of the entity that owns them (the city hall's 02), its code and year.
    EXPECT_EQ(emp[2].mid(33, 10), QStringLiteral("02"
                                                 "0001"
                                                 "2014"));
    // Annulled commitment, date and number; the committed value with February's reinforcement.
    EXPECT_EQ(campos(anl, 28, 17),
              (QStringList{"10 00001020032014001", "11 00001020032014001", "10 00001220032014002",
                           "11 00001220032014002", "99 " + brancos(17)}));
    EXPECT_EQ(anl[0].mid(44, 34), QStringLiteral("05022014"
                                                 "0000002500,00"
                                                 "0000000300,00"));
    EXPECT_EQ(eoc, QStringList{QStringLiteral("99") + brancos(69) + QStringLiteral("000001")});
    // One account of each class; the totals of the organ and unit.
    const QString b1 = QStringLiteral(
        "001"
        "1234"
        "000000012345"
        "6"
        "01");
    const QString b2 = QStringLiteral(
        "104"
        "0500"
        "000000023456"
        "7"
        "02");
    const QString fpm = QStringLiteral(
        "001"
        "1234"
        "000000067890"
        "1"
        "01");
    const QString v5 = QStringLiteral(
        "777"
        "7777"
        "777777777777"
        "7"
        "05");
    const QString v4 = QStringLiteral(
        "888"
        "8888"
        "888888888888"
        "8"
        "04");
    const QString cx = QStringLiteral(
        "999"
        "9999"
        "999999999999"
        "9"
        "03");
    EXPECT_EQ(
        campos(ctb, 7, 22),
        (QStringList{"10 " + b1, "11 " + b1, "10 " + fpm, "11 " + fpm, "10 " + b2, "11 " + b2, "11 " + b2,
                     "10 " + v5, "11 " + v5, "10 " + v4, "11 " + v4, "11 " + v4, "10 " + cx, "11 " + cx,
                     QStringLiteral("90 0000000000,00000001000"), QStringLiteral("91 1000000000000000,00000"),
                     QStringLiteral("91 1010000000000000,00000"), QStringLiteral("91 1020000000000000,00000"),
                     "99 " + brancos(22)}));
    // The FPM's account: 5.000,00 in, the deduction and the IPTU given back out.
    EXPECT_EQ(ctb[2], QStringLiteral("10"
                                     "01"
                                     "02") +
                          fpm +
                          QStringLiteral("0000000000,00"
                                         "0000005000,00"
                                         "0000001200,00"
                                         "0000003800,00") +
                          brancos(10) + QStringLiteral("000003"));
    // The end of the month: cash 700,00 (the extra-budgetary payment of 100,00 annulled on 31/03);
    // the bank accounts 12.800,00 less the payments of 3.000,00 and 6.000,00, plus the FPM's
    // 3.800,00; the linked accounts 55.000,00 less 900,00 (health) and 800,00 (FUNDEB).
    EXPECT_EQ(ctb[14], QStringLiteral("90"
                                      "01"
                                      "02"
                                      "0000000000,00"
                                      "0000010000,00"
                                      "0000055000,00"
                                      "0000000700,00"
                                      "0000007600,00"
                                      "0000053300,00") +
                           brancos(6) + QStringLiteral("000015"));

    // The journal entries of the commitments and annulments point at their records 10.
    auto& registros = static_cast<Registros&>(*driver->hooks().registries);
    EXPECT_EQ(registros.Obter_Chave_Arquivo(4),
              (QStringLiteral("04") + emp[0].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(7),
              (QStringLiteral("04") + emp[3].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(13),
              (QStringLiteral("05") + anl[2].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(2), QStringLiteral("00"));  // February

    // CTB's entries and exits in the comparison, the linked account of class 4 under its class's
    // identity: its transfer of 4.000,00 and the payment of 800,00.
    karvo::dataset::DataSet fr;
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"888", "8888", "888888888888", "8", "4", "101000", "SAI"}));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("4800,00"));
    // REC and ARE meet CTB on the FPM's account: entries 5.000,00; exits 1.000,00 + 200,00.
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"001", "1234", "000000067890", "1", "1", "100000", "ENT"}));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("REC")).toString(2, u','), QStringLiteral("5000,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("5000,00"));
    EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString());
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"001", "1234", "000000067890", "1", "1", "100000", "SAI"}));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("REC")).toString(2, u','), QStringLiteral("1000,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("ARE")).toString(2, u','), QStringLiteral("200,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("1200,00"));
    EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString());
}

// The liquidations (invoice and receipt), the partial annulment and the payment orders of a
// current, a carried-over and an extra-budgetary commitment, with a retention.
TEST_F(DemoMensal, LiquidacoesAnulacoesEOrdensDeMarco) {
    for (const LogRow& row : driver->log().rows())
        EXPECT_FALSE(QStringList({"LQD0314.TXT", "ALQ0314.TXT", "OPS0314.TXT"}).contains(row.tipoArquivo))
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList lqd = linhasDe(zip.value(QStringLiteral("LQD0314.TXT")));
    const QStringList alq = linhasDe(zip.value(QStringLiteral("ALQ0314.TXT")));
    const QStringList ops = linhasDe(zip.value(QStringLiteral("OPS0314.TXT")));
    EXPECT_EQ(larguraErrada(lqd, 357), QStringList());
    EXPECT_EQ(larguraErrada(alq, 242), QStringList());
    EXPECT_EQ(larguraErrada(ops, 428), QStringList());

    // Commitment and liquidation numbers; the documents: invoice 1520 with the liquidation's key as
    // series, receipt 4501 of series "U", invoice 3377.
    const QString chave11 = QStringLiteral(
        "000011"
        "03032014"
        "010111");
    const QString chave13 = QStringLiteral(
        "000013"
        "17032014"
        "010131");
    const QString chave20 = QStringLiteral(
        "000020"
        "25022014"
        "920011");
    EXPECT_EQ(campos(lqd, 49, 20),
              (QStringList{"10 " + chave11, "11 " + chave11, "12 " + chave11, "10 " + chave13,
                           "11 " + chave13, "12 " + chave13, "10 " + chave20, "11 " + chave20,
                           "12 " + chave20, "99 " + brancos(20)}));
    EXPECT_EQ(lqd[0].mid(76, 14), QStringLiteral("1"
                                                 "0000006000,00"));
    EXPECT_EQ(lqd[2].mid(76, 20), QStringLiteral("01"
                                                 "0000001520"
                                                 "10111   "));
    EXPECT_EQ(lqd[5].mid(76, 20), QStringLiteral("04"
                                                 "0000004501"
                                                 "U       "));
    EXPECT_EQ(lqd[7].mid(76, 19), QStringLiteral("102000"
                                                 "0000001300,00"));

    // 300,00 of commitment 20's liquidation annulled on 20/03, with its note.
    const QString anulacao = QStringLiteral(
                                 "0003"
                                 "01"
                                 "02"
                                 "10"
                                 "301"
                                 "2"
                                 "003"
                                 "339030"
                                 "00") +
                             QString(21, u'0') +
                             QStringLiteral(
                                 "000020"
                                 "25022014"
                                 "920011"
                                 "12032014"
                                 "920011"
                                 "20032014");
    ASSERT_EQ(alq.size(), 4);
    EXPECT_EQ(alq[0], QStringLiteral("10") + anulacao +
                          QStringLiteral("1"
                                         "0000001300,00"
                                         "0000000300,00") +
                          brancos(119) + QStringLiteral("000001"));
    EXPECT_EQ(alq[1], QStringLiteral("11") + anulacao +
                          QStringLiteral("102000"
                                         "0000001300,00"
                                         "0000000300,00") +
                          brancos(114) + QStringLiteral("000002"));
    EXPECT_EQ(alq[2], QStringLiteral("12") + anulacao +
                          QStringLiteral("01"
                                         "0000003377"
                                         "920011  "
                                         "12032014"
                                         "0000000300,00"
                                         "11444777000161"
                                         "2"
                                         "000000281234567"
                                         "000000000000000"
                                         "79000100"
                                         "MS") +
                          texto(QStringLiteral("LABORATÓRIO VALE DO SOL LTDA"), 50) +
                          QStringLiteral("000003"));
    EXPECT_EQ(alq[3], QStringLiteral("99") + brancos(234) + QStringLiteral("000004"));

    // Commitment and order of every record: the extra-budgetary order has no commitment number and
    // no liquidation; the order of commitment 20 its retention.
    QStringList esperado;
    for (const char* ordem : {"000011009101", "000013009102"})
        for (const char* tipo : {"10 ", "11 ", "12 ", "13 "})
            esperado << QString::fromLatin1(tipo) + QString::fromLatin1(ordem);
    for (const char* tipo : {"10 ", "11 ", "12 ", "13 ", "14 "})
        esperado << QString::fromLatin1(tipo) + QStringLiteral("000020009103");
    for (const char* tipo : {"10 ", "11 ", "12 ", "13 "})
        esperado << QString::fromLatin1(tipo) + QStringLiteral("000250009104");
    for (const char* tipo : {"10 ", "12 ", "13 "})
        esperado << QString::fromLatin1(tipo) + QStringLiteral("000000009105");
    esperado << "99 " + brancos(12);
    EXPECT_EQ(campos(ops, 49, 12), esperado);
    // The FUNDEB account by its ledger account, the transfer by the split's key and the order's value.
    EXPECT_EQ(ops[6].mid(60, 54), QStringLiteral("02"
                                                 "888"
                                                 "8888"
                                                 "000111110200"
                                                 "8"
                                                 "04"
                                                 "000000000092102"
                                                 "03"
                                                 "0000000800,00"));
    EXPECT_EQ(ops[12].mid(60, 71), QStringLiteral("03"
                                                  "000000") +
                                       brancos(50) + QStringLiteral("0000000100,00"));
    // The carried-over order pays the liquidation of 2013 under the commitment's key of that year.
    EXPECT_EQ(ops[14].mid(60, 40), QStringLiteral("055011"
                                                  "10122013"
                                                  "0000003000,00"
                                                  "0000003000,00"));
    EXPECT_EQ(ops[13].mid(60, 17), QStringLiteral("3"
                                                  "20112013"
                                                  "21032014"));
    EXPECT_EQ(ops[17].mid(60, 17), QStringLiteral("9"
                                                  "00000000"
                                                  "28032014"));
    EXPECT_EQ(ops[17].mid(416, 6), QStringLiteral("092003"));

    // The journal entries point at the records 10 of their liquidation, annulment and order.
    auto& registros = static_cast<Registros&>(*driver->hooks().registries);
    const auto vinculo = [](const char* codigo, const QString& linha, int tamanho) {
        return (QString::fromLatin1(codigo) + linha.left(tamanho)).leftJustified(152, u' ');
    };
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9001), vinculo("06", lqd[0], 76));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9002), vinculo("06", lqd[3], 76));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9003), vinculo("06", lqd[6], 76));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9004), vinculo("07", alq[0], 90));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9005), vinculo("10", ops[0], 60));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9006), vinculo("10", ops[13], 60));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(9007), vinculo("10", ops[17], 60));

    // The payments leave their accounts in column OPS; the extra-budgetary one does not count.
    karvo::dataset::DataSet fr;
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    const auto saida = [&fr](const QVariantList& conta) {
        if (!fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"), conta))
            return QStringLiteral("nenhuma");
        return fr.asDecimal(QStringLiteral("OPS")).toString(2, u',');
    };
    EXPECT_EQ(saida({"001", "1234", "000000012345", "6", "1", "100000", "SAI"}), QStringLiteral("9000,00"));
    EXPECT_EQ(saida({"104", "0500", "000000023456", "7", "2", "102000", "SAI"}), QStringLiteral("900,00"));
    EXPECT_EQ(saida({"888", "8888", "888888888888", "8", "4", "101000", "SAI"}), QStringLiteral("800,00"));
    EXPECT_EQ(saida({"999", "9999", "999999999999", "9", "3", "100000", "SAI"}), QStringLiteral("0,00"));
}

// The extra-budgetary payment of 28/03 (order 9105, commitment 300, 100,00 in cash) annulled whole
// by order 9106 on 31/03: AOP writes the annulled order (type 9, extra-budgetary number, no
// commitment number, no inscription date), no record 11, and the cash movement with its source; the
// money is back in the cash's entries of CTB. The extra-budgetary annulment, like its payment in
// OPS, stays out of AOP's column: AEX brings it to the comparison.
TEST_F(DemoMensal, AnulacaoDeOrdemDeMarco) {
    for (const LogRow& row : driver->log().rows())
        EXPECT_FALSE(row.tipoArquivo == u"AOP0314.TXT")
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList aop = linhasDe(zip.value(QStringLiteral("AOP0314.TXT")));
    const QStringList ctb = linhasDe(zip.value(QStringLiteral("CTB0314.TXT")));
    EXPECT_EQ(larguraErrada(aop, 391), QStringList());
    EXPECT_EQ(larguraErrada(ctb, 96), QStringList());

    // Head: no classification, the run's organ and unit, 21 zeros, no commitment number, the
    // annulled order, the annulment's date and number (the annulling row's instalment).
    const QString cabeca = QStringLiteral(
                               "0000"
                               "01"
                               "02"
                               "00"
                               "000"
                               "0"
                               "000"
                               "000000"
                               "00") +
                           QString(21, u'0') +
                           QStringLiteral(
                               "000000"
                               "009105"
                               "31032014"
                               "002");
    // Unit, the one cash account (bank 999, agency 9999, account and digit, class 3) and its
    // document of fifteen nines.
    const QString caixa = QStringLiteral(
        "02"
        "999"
        "9999"
        "0999999999999"
        "03"
        "999999999999999");
    EXPECT_EQ(aop, (QStringList{
                       QStringLiteral("10") + cabeca +
                           QStringLiteral("9"
                                          "00000000"
                                          "28032014"
                                          "0000000100,00"
                                          "0000000100,00") +
                           texto(QStringLiteral("LABORATÓRIO VALE DO SOL LTDA"), 50) +
                           QStringLiteral("2"
                                          "11444777000161") +
                           texto(QStringLiteral("RECOLHIMENTO DO INSS RETIDO EM FEVEREIRO"), 200) +
                           QStringLiteral("092003"
                                          "000001"),
                       QStringLiteral("12") + cabeca + caixa +
                           QStringLiteral("05"
                                          "0000000100,00"
                                          "28032014"
                                          "0000000100,00") +
                           brancos(239) + QStringLiteral("000002"),
                       QStringLiteral("13") + cabeca + caixa +
                           QStringLiteral("100000"
                                          "0000000100,00") +
                           brancos(256) + QStringLiteral("000003"),
                       QStringLiteral("99") + brancos(383) + QStringLiteral("000004"),
                   }));

    // The cash: no opening balance; in, the withdrawal of 1.000,00 and the 100,00 given back; out,
    // the deposit of 300,00 and the payment of 100,00.
    const QString cx = QStringLiteral(
        "0102"
        "999"
        "9999"
        "999999999999"
        "9"
        "03");
    EXPECT_EQ(ctb[12], QStringLiteral("10") + cx +
                           QStringLiteral("0000000000,00"
                                          "0000001100,00"
                                          "0000000400,00"
                                          "0000000700,00") +
                           brancos(10) + QStringLiteral("000013"));
    EXPECT_EQ(ctb[13], QStringLiteral("11") + cx +
                           QStringLiteral("100000"
                                          "0000000000,00"
                                          "0000001100,00"
                                          "0000000400,00"
                                          "00000000000700,00"
                                          "000014"));

    // The cash's entries: the withdrawal of 1.000,00 by TRB, the 100,00 given back by AEX, not AOP.
    karvo::dataset::DataSet fr;
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"999", "9999", "999999999999", "9", "3", "100000", "ENT"}));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("AOP")).toString(2, u','), QStringLiteral("0,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("AEX")).toString(2, u','), QStringLiteral("100,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("TRB")).toString(2, u','), QStringLiteral("1000,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("1100,00"));
    EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString());
}

// The month as the README promises it: no finding in the log, no account out of balance, and the
// extra-budgetary payment of 28/03 (ficha 930, type 01/001/001, commitment key 92003, in cash) with
// its annulment of 31/03 in EXT and AEX, so that the cash's 100,00 out and back meet CTB.
TEST_F(DemoMensal, MesDeMarcoTerminaSemAchados) {
    for (const LogRow& row : driver->log().rows())
        ADD_FAILURE() << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();
    for (const QString& texto : observer.messageTexts())
        EXPECT_FALSE(texto.contains(QStringLiteral("divergencias"), Qt::CaseInsensitive))
            << texto.toStdString();
    EXPECT_EQ(observer.balanceTabShown, 0);
    karvo::dataset::DataSet fr;
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    ASSERT_GT(fr.recordCount(), 0);
    for (fr.first(); !fr.eof(); fr.next())
        EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString())
            << fr.asString(QStringLiteral("CONTA")).toStdString() << " "
            << fr.asString(QStringLiteral("FONTERECURSO")).toStdString() << " "
            << fr.asString(QStringLiteral("TIPO")).toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList ext = linhasDe(zip.value(QStringLiteral("EXT0314.TXT")));
    const QStringList aex = linhasDe(zip.value(QStringLiteral("AEX0314.TXT")));
    EXPECT_EQ(larguraErrada(ext, 90), QStringList());
    EXPECT_EQ(larguraErrada(aex, 78), QStringList());

    // Organ, unit, payment (category 1), type, subtype, breakdown, the commitment key as extra number.
    const QString pago = QStringLiteral(
        "01"
        "02"
        "1"
        "01"
        "001"
        "001"
        "092003");
    // Financial unit and the one cash account (bank 999, agency 9999, account, digit, class 03).
    const QString caixa = QStringLiteral(
        "02"
        "999"
        "9999"
        "999999999999"
        "9"
        "03");
    EXPECT_EQ(ext,
              (QStringList{
                  QStringLiteral("10") + pago + texto(QStringLiteral("INSS RETIDO DE FORNECEDORES"), 50) +
                      QStringLiteral("0000000100,00"
                                     "000001"),
                  QStringLiteral("11") + pago + caixa + QStringLiteral("0000000100,00") + brancos(26) +
                      QStringLiteral("000002"),
                  QStringLiteral("12") + pago + caixa +
                      QStringLiteral("100000"
                                     "0000000100,00") +
                      brancos(20) + QStringLiteral("000003"),
                  QStringLiteral("99") + brancos(82) + QStringLiteral("000004"),
              }));
    const QString anulado = pago + QStringLiteral("31032014");
    EXPECT_EQ(aex, (QStringList{
                       QStringLiteral("10") + anulado + QStringLiteral("0000000100,00") + brancos(30) +
                           QStringLiteral("000001"),
                       QStringLiteral("11") + anulado + caixa + QStringLiteral("0000000100,00") + brancos(6) +
                           QStringLiteral("000002"),
                       QStringLiteral("12") + anulado + caixa +
                           QStringLiteral("100000"
                                          "0000000100,00"
                                          "000003"),
                       QStringLiteral("99") + brancos(70) + QStringLiteral("000004"),
                   }));
}

}  // namespace
