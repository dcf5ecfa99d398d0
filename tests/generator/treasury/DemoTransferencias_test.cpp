// March 2014 of the demo municipality (db/demo) through the real driver: its four transfers give
// TRB and TFR without findings, and the transfer between two sources meets CTB in the comparison.
#include "../DemoRequest.h"
#include "../LinhasTribunal.h"
#include "../checks/ChecksFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Splits an output file's bytes into its records: decoded as cp1252, cut at CRLF, and a final
// empty piece dropped, so a file ending in CRLF gives no trailing empty line. Empty bytes, as from
// an absent zip entry, give an empty list.
QStringList linhasDe(const QByteArray& bytes) {
    QStringList lines = karvo::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Runs March 2014 of the demo base through the driver end to end, then reads TRB and TFR from the
// month's zip and the comparison from the output folder.
TEST(DemoTransferencias, TrbTfrEComparacaoDeMarco) {
    karvo::test::TestDatabase db({QStringLiteral("db/demo")});
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    RecordingObserver observer;
    Driver driver(ambiente(db.connection(), pastas), observer, RunHooks::standard());
    RunRequest request = demoMonthlyRequest(pastas.saida());
    // The run must complete; otherwise the observer's messages, joined by '|', become the failure
    // message so the cause shows.
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    // A log row against TRB0314.TXT or TFR0314.TXT is a finding for these files and fails the
    // test, with its description printed.
    for (const LogRow& row : driver.log().rows())
        EXPECT_FALSE(row.tipoArquivo == u"TRB0314.TXT" || row.tipoArquivo == u"TFR0314.TXT")
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    // A file missing from the zip reads as empty bytes, so it shows up as an empty list compared
    // against the expected lines rather than as a crash.
    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList trb = linhasDe(zip.value(QStringLiteral("TRB0314.TXT")));
    const QStringList tfr = linhasDe(zip.value(QStringLiteral("TFR0314.TXT")));
    EXPECT_EQ(larguraErrada(trb, 77), QStringList());
    EXPECT_EQ(larguraErrada(tfr, 59), QStringList());

    // The city hall's organ 01 and unit 02.
    const QString ou = QStringLiteral("0102");
    // Each account is bank, agency, twelve-digit account, check digit and two-digit class, 22
    // characters. The class 4 and 5 accounts carry their ledger numbers zero-padded here, while
    // the comparison below finds class 4 under 888888888888.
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
    const QString v4 = QStringLiteral(
        "888"
        "8888"
        "000111110200"
        "8"
        "04");
    const QString v5 = QStringLiteral(
        "777"
        "7777"
        "000111110300"
        "7"
        "05");
    const QString cx = QStringLiteral(
        "999"
        "9999"
        "999999999999"
        "9"
        "03");
    // TRB record 10: origin account, source, amount, then 24 blanks, 2 + 4 + 22 + 6 + 13 + 24 + 6
    // = 77.
    const auto r10 = [&](const QString& origem, const char* fonte, const char* valor, const char* seq) {
        return QStringLiteral("10") + ou + origem + QString::fromLatin1(fonte) + QString::fromLatin1(valor) +
               brancos(24) + QString::fromLatin1(seq);
    };
    // TRB record 11: a fixed "02" field and the destination account fill the width without blanks,
    // 2 + 4 + 22 + 6 + 2 + 22 + 13 + 6 = 77.
    const auto r11 = [&](const QString& origem, const char* fonte, const QString& destino, const char* valor,
                         const char* seq) {
        return QStringLiteral("11") + ou + origem + QString::fromLatin1(fonte) + QStringLiteral("02") +
               destino + QString::fromLatin1(valor) + QString::fromLatin1(seq);
    };
    // One 10/11 pair per transfer, in date order, with the sequence running on through the trailer
    // "99".
    EXPECT_EQ(trb, (QStringList{
                       // 05/03: the withdrawal to the cash.
                       r10(b1, "100000", "0000001000,00", "000001"),
                       r11(b1, "100000", cx, "0000001000,00", "000002"),
                       // 12/03: FUNDEB (class 4) to health, under health's source.
                       r10(v4, "102000", "0000004000,00", "000003"),
                       r11(v4, "102000", b2, "0000004000,00", "000004"),
                       // 18/03: health to the court orders account (class 5).
                       r10(b2, "100000", "0000002500,00", "000005"),
                       r11(b2, "100000", v5, "0000002500,00", "000006"),
                       // 25/03: the cash deposit.
                       r10(cx, "100000", "0000000300,00", "000007"),
                       r11(cx, "100000", b1, "0000000300,00", "000008"),
                       QStringLiteral("99") + brancos(69) + QStringLiteral("000009"),
                   }));
    // Only the two transfers between sources; each stays in its origin account.
    EXPECT_EQ(tfr, (QStringList{
                       QStringLiteral("10") + ou + v4 +
                           QStringLiteral("101000"
                                          "0000004000,00") +
                           brancos(6) + QStringLiteral("000001"),
                       QStringLiteral("11") + ou + v4 +
                           QStringLiteral("101000"
                                          "102000"
                                          "0000004000,00"
                                          "000002"),
                       QStringLiteral("10") + ou + b2 +
                           QStringLiteral("102000"
                                          "0000002500,00") +
                           brancos(6) + QStringLiteral("000003"),
                       QStringLiteral("11") + ou + b2 +
                           QStringLiteral("102000"
                                          "100000"
                                          "0000002500,00"
                                          "000004"),
                       QStringLiteral("99") + brancos(51) + QStringLiteral("000005"),
                   }));

    // FUNDEB's exits from its own source: the transfer (TFR) and a payment (OPS) make CTB's.
    karvo::dataset::DataSet fr;
    // The comparison rows are keyed by the class's fixed identity, so FUNDEB's ledger account in
    // TRB is looked up as 888/8888/888888888888/8.
    fr.loadFromFile(pastas.saida() + QStringLiteral("/FONTES_RECURSOS.XML"));
    ASSERT_TRUE(fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                          {"888", "8888", "888888888888", "8", "4", "101000", "SAI"}));
    // CTB's exits of 4800,00 match TFR's 4000,00 plus OPS's 800,00, so the ERRO column stays
    // empty.
    EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")).toString(2, u','), QStringLiteral("4800,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("TFR")).toString(2, u','), QStringLiteral("4000,00"));
    EXPECT_EQ(fr.asDecimal(QStringLiteral("OPS")).toString(2, u','), QStringLiteral("800,00"));
    EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString());
}

}  // namespace
