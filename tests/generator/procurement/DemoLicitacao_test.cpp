// March 2014 of the demo municipality (db/demo) through the real driver and hooks with "Gerar
// Arquivos da Licitação" ticked: the nine procurement files have their records, and none of them
// has a finding.
#include "../DemoRequest.h"
#include "../LinhasTribunal.h"
#include "../checks/ChecksFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Decodes the entry as cp1252 and splits it on CRLF. The file ends with CRLF, which leaves an
// empty last element, and dropping it keeps the closing record as lines.last().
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

TEST(DemoLicitacao, ArquivosDaLicitacaoDeMarco) {
    // The whole demo municipality is loaded, not the procurement fixture, so the files below come
    // from the real database contents.
    karvo::test::TestDatabase db({QStringLiteral("db/demo")});
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    RecordingObserver observer;
    // RunHooks::standard() runs the same hooks as a real run, so findings written by the hooks
    // show up in driver.log() below.
    Driver driver(ambiente(db.connection(), pastas), observer, RunHooks::standard());
    RunRequest request = demoMonthlyRequest(pastas.saida());
    // Without this option the procurement writers emit only their closing record, as the SemOpcao
    // tests of each file expect.
    request.options.gerarLicitacao = true;
    // The observer's messages are joined with '|' into the failure message, so a run that does not
    // complete explains why.
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();

    const QStringList codigos{"ABL", "ARP", "DMR", "DSI", "HBL", "HML", "JGL", "PRL", "RPL"};
    // A log row belongs to a file when its tipoArquivo starts with that file's three-letter code.
    // Any such row fails the test and prints its description.
    for (const LogRow& row : driver.log().rows())
        EXPECT_FALSE(codigos.contains(row.tipoArquivo.left(3)))
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    QMap<QString, QStringList> f;
    // Each entry is named by its code, then the month 03 and year 14, then .TXT, for example
    // DMR0314.TXT.
    for (const QString& codigo : codigos)
        f[codigo] = linhasDe(zip.value(codigo + QStringLiteral("0314.TXT")));
    // The record widths of each file, used for every line except the last.
    const QMap<QString, int> larguras{{"ABL", 1034}, {"ARP", 680}, {"DMR", 35},  {"DSI", 1038}, {"HBL", 909},
                                      {"HML", 329},  {"JGL", 329}, {"PRL", 338}, {"RPL", 393}};
    for (auto it = larguras.begin(); it != larguras.end(); ++it) {
        const QStringList& lines = f[it.key()];
        // More than one line means at least one record besides the closing one, so an empty
        // procurement file fails here.
        ASSERT_GT(lines.size(), 1) << it.key().toStdString();
        // The closing record is left out because in RPL and HBL it is longer than the body; the
        // two checks below cover it.
        EXPECT_EQ(larguraErrada(lines.mid(0, lines.size() - 1), it.value()), QStringList())
            << it.key().toStdString();
    }
    // RPL's closing line is 397 characters, 4 more than its 393-character records. HBL's is 911, 2
    // more than 909, matching HBL's fechamento(903, 1) = 2 + 903 + 6.
    EXPECT_EQ(f["RPL"].last().size(), 397);
    EXPECT_EQ(f["HBL"].last().size(), 911);

    // The decree of March regulating the pregão.
    EXPECT_EQ(f["DMR"], (QStringList{QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("2") +
                                         QStringLiteral("00000021") + QStringLiteral("03032014") +
                                         QStringLiteral("04032014") + QStringLiteral("000001"),
                                     QStringLiteral("99") + brancos(27) + QStringLiteral("000002")}));
    // The pregão 000002/14 with its two researched items, the invitation with one, the waiver.
    EXPECT_EQ(campos(f["ABL"], 11, 12),
              (QStringList{"10 000000000002", "11 000000000002", "12 000000000002", "11 000000000002",
                           "12 000000000002", "10 000000000005", "11 000000000005", "12 000000000005",
                           "10 000000000031", QStringLiteral("99 ") + brancos(12)}));
    // Modality, number and nature; the invitation's three bidders.
    EXPECT_EQ(f["ABL"][0].mid(22, 12), QStringLiteral("5"
                                                      "0000000001"
                                                      "1"));
    // Index 5 is the invitation 000000000005's record 10, the sixth entry in the ABL list above.
    // Offset 22 (0-based) covers modality (1), number (10) and nature (1).
    EXPECT_EQ(f["ABL"][5].mid(22, 12), QStringLiteral("1"
                                                      "0000000002"
                                                      "2"));
    // Offset 569 (0-based) is a 3-digit count, read from the invitation's record 10.
    EXPECT_EQ(f["ABL"][5].mid(569, 3), QStringLiteral("003"));
    // The adhesion of research 301001 and its two winning quotations.
    EXPECT_EQ(campos(f["ARP"], 7, 12), (QStringList{"10 010005032014", "11 010005032014", "11 010005032014",
                                                    QStringLiteral("99 ") + brancos(12)}));
    // Every priced bid, the losing ones too, and each procurement's judgement date.
    const QString papelaria = QStringLiteral("2") + QStringLiteral("33444555000181");
    // Each party is a document kind followed by a 14-character document: 2 with a CNPJ for
    // companies, and 1 with a CPF left-padded with zeros to 14, as jose shows.
    const QString aurora = QStringLiteral("2") + QStringLiteral("44555666000181");
    const QString horizonte = QStringLiteral("2") + QStringLiteral("55666777000181");
    const QString jose = QStringLiteral("1") + QStringLiteral("00052998224725");
    // The 12-digit process numbers of the pregão (2), the invitation (5) and the waiver (31).
    const QString p2 = QStringLiteral("000000000002");
    const QString p5 = QStringLiteral("000000000005");
    const QString p31 = QStringLiteral("000000000031");
    // The prefixes carry the space that campos puts after the record type.
    const QString dez = QStringLiteral("10 ");
    const QString trinta = QStringLiteral("30 ");
    // A JGL record 30 has the judgement date followed by "2", "2" and blanks. With campos width
    // 27, that is 12 (process) + 8 (date) + 2 + 5 blanks. Record 10 fills the same width with 12 +
    // 15 (kind and document).
    const QString flags = QStringLiteral("22") + brancos(5);
    EXPECT_EQ(campos(f["JGL"], 11, 27),
              (QStringList{
                  dez + p2 + papelaria, dez + p2 + aurora, dez + p2 + papelaria, dez + p2 + aurora,
                  trinta + p2 + QStringLiteral("03032014") + flags, dez + p5 + papelaria, dez + p5 + aurora,
                  dez + p5 + horizonte, trinta + p5 + QStringLiteral("10032014") + flags, dez + p31 + jose,
                  trinta + p31 + QStringLiteral("07032014") + flags, QStringLiteral("99 ") + brancos(27)}));
    // The winner of the pregão's first item; one homologation after each winning item.
    EXPECT_EQ(f["HML"][0], QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("02") +
                               QStringLiteral("2014") + p2 + papelaria + QStringLiteral("0001") +
                               QStringLiteral("0001") +
                               texto(QStringLiteral("PAPEL SULFITE A4 - RESMA COM 500 FOLHAS"), 250) +
                               QStringLiteral("0000000200,00") + QStringLiteral("01") +
                               QStringLiteral("0000004200,00") + QStringLiteral("000001"));
    // Width 35 = process 12 + party 15 + 8. In record 10 the last 8 are bundle and item (00010001
    // is bundle 1, item 1); in record 30 they are the homologation date.
    EXPECT_EQ(campos(f["HML"], 11, 35), (QStringList{dez + p2 + papelaria + QStringLiteral("00010001"),
                                                     trinta + p2 + papelaria + QStringLiteral("04032014"),
                                                     dez + p2 + papelaria + QStringLiteral("00010002"),
                                                     trinta + p2 + papelaria + QStringLiteral("04032014"),
                                                     dez + p5 + papelaria + QStringLiteral("00010001"),
                                                     trinta + p5 + papelaria + QStringLiteral("12032014"),
                                                     dez + p31 + jose + QStringLiteral("00010001"),
                                                     trinta + p31 + jose + QStringLiteral("07032014"),
                                                     QStringLiteral("99 ") + brancos(35)}));
    // Bidders: two in the pregão, three in the invitation, one in the waiver.
    EXPECT_EQ(campos(f["HBL"], 11, 27),
              (QStringList{dez + p2 + papelaria, dez + p2 + aurora, dez + p5 + papelaria, dez + p5 + aurora,
                           dez + p5 + horizonte, dez + p31 + jose, QStringLiteral("99 ") + brancos(27)}));
    // The opinion on the pregão, with the entity's address.
    EXPECT_EQ(f["PRL"][0],
              QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("02") + QStringLiteral("2014") +
                  p2 + QStringLiteral("03032014") + QStringLiteral("3") + QStringLiteral("12358132152") +
                  texto(QStringLiteral("RODRIGO ALMEIDA"), 100) +
                  texto(QStringLiteral("RUA CENTRAL, 100"), 50) + texto(QStringLiteral("CENTRO"), 20) +
                  texto(QStringLiteral("PREFEITURA MUNICIPAL"), 20) + QStringLiteral("MS") +
                  QStringLiteral("79000000") + QStringLiteral("6730000000") +
                  texto(QStringLiteral("contato@valedosol.ms.gov.br"), 80) + QStringLiteral("000001"));
    // Only the line count is checked past the first record: two records and the closing one.
    EXPECT_EQ(f["PRL"].size(), 3);
    // Committee members: process, committee kind, role and CPF.
    const QString carlos = QStringLiteral("2") + QStringLiteral("2") + QStringLiteral("00027182818205");
    // Committee kind (1), role (1) and a CPF padded to 14, so with the process, the campos width
    // is 12 + 16 = 28.
    const QString luciana = QStringLiteral("2") + QStringLiteral("6") + QStringLiteral("00031415926590");
    const QString fernanda = QStringLiteral("2") + QStringLiteral("4") + QStringLiteral("00014142135651");
    const QString roberta = QStringLiteral("2") + QStringLiteral("3") + QStringLiteral("00016180339805");
    // Committee members are RPL records of type 20.
    const QString vinte = QStringLiteral("20 ");
    EXPECT_EQ(
        campos(f["RPL"], 11, 28),
        (QStringList{vinte + p2 + carlos, vinte + p2 + luciana, vinte + p5 + carlos, vinte + p5 + fernanda,
                     vinte + p5 + roberta, vinte + p31 + carlos, vinte + p31 + fernanda,
                     vinte + p31 + roberta, QStringLiteral("99 ") + brancos(28)}));
    // The waiver: its record 10, the three members of its committee, the research, the allocation
    // to the health ficha and José Ferreira, contracted.
    EXPECT_EQ(campos(f["DSI"], 7, 9),
              (QStringList{"10 003120141", "11 003120141", "11 003120141", "11 003120141", "12 003120141",
                           "13 003120141", "14 003120141", QStringLiteral("99 ") + brancos(9)}));
}

}  // namespace
