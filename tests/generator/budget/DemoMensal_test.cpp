// March 2014 of the demo municipality (db/demo) through the real driver and hooks, with the plan of
// accounts ticked: the revenue, amendment, commitment, annulment, works and account files have
// content, none of them has a finding, the journal links point at their records and the revenue's
// and CTB's amounts meet in the comparison.
#include "../LinhasTribunal.h"
#include "../RunFixture.h"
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

TEST(DemoMensal, EmpenhosObrasEContasDeMarco) {
    karvo::test::TestDatabase db({QStringLiteral("db/demo")});
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    RecordingObserver observer;
    Driver driver(ambiente(db.connection(), pastas), observer, RunHooks::standard());
    RunRequest request = monthlyRequest(pastas.saida());
    request.entidade = 1;
    request.entityText = QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL");
    request.options.gerarPlanoConta = true;
    // The text of the law that authorised March's amendment.
    writeFile(pastas.saida() + QStringLiteral("/BALANCETE/SUP130014.doc"), "lei 1300");
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();

    for (const LogRow& row : driver.log().rows())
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
              (QStringList{"10 00020101041222002", "11 00020101041222002", "12 00020101041222002",
                           "10 00030101103012003", "11 00030101103012003", "12 00030101103012003",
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
    EXPECT_EQ(emp[2].mid(33, 10), QStringLiteral("01"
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
                                     "01") +
                          fpm +
                          QStringLiteral("0000000000,00"
                                         "0000005000,00"
                                         "0000001200,00"
                                         "0000003800,00") +
                          brancos(10) + QStringLiteral("000003"));
    EXPECT_EQ(ctb[14], QStringLiteral("90"
                                      "01"
                                      "01"
                                      "0000000000,00"
                                      "0000010000,00"
                                      "0000055000,00"
                                      "0000000700,00"
                                      "0000016600,00"
                                      "0000055000,00") +
                           brancos(6) + QStringLiteral("000015"));

    // The journal entries of the commitments and annulments point at their records 10.
    auto& registros = static_cast<Registros&>(*driver.hooks().registries);
    EXPECT_EQ(registros.Obter_Chave_Arquivo(4),
              (QStringLiteral("04") + emp[0].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(7),
              (QStringLiteral("04") + emp[3].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(13),
              (QStringLiteral("05") + anl[2].left(33)).leftJustified(152, u' '));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(2), QStringLiteral("00"));  // February

    // CTB's entries and exits in the comparison, the linked account of class 4 under its class's
    // identity.
    karvo::dataset::DataSet fr;
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"888", "8888", "888888888888", "8", "4", "101000", "SAI"}));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("4000,00"));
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

}  // namespace
