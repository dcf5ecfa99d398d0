// March 2014 of the demo municipality (db/demo) through the real driver and hooks with the plan of
// accounts ticked: the court chart, the journal entries of the commitments and annulments linked to
// their EMP and ANL records, and the month's organ change, none of them with a finding.
#include "../DemoRequest.h"
#include "../LinhasTribunal.h"
#include "../checks/ChecksFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

const QString kZeros21 = QStringLiteral("000000000000000000000");

QStringList linhasDe(const QByteArray& bytes) {
    QStringList lines = karvo::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString nivel(const char* nivel, const char* digitos, const char* seq) {
    return QStringLiteral("11") + QStringLiteral("01") + QString::fromUtf8(nivel) +
           QString::fromUtf8(digitos) + brancos(171) + QString::fromUtf8(seq);
}

// Record 12 of the city hall: account, parent, level, title, nature "C", type, court account.
QString conta(const char* codigo, const QString& superior, const char* nivel, const char* titulo,
              const char* tipo, const char* seq) {
    return QStringLiteral("12") + QStringLiteral("01") + QString::fromUtf8(codigo) + kZeros21 +
           QStringLiteral("0") + superior + QString::fromUtf8(nivel) + texto(QString::fromUtf8(titulo), 100) +
           QStringLiteral("C") + QString::fromUtf8(tipo) + QString::fromUtf8(codigo) + QStringLiteral("0") +
           QString::fromUtf8(seq);
}

// Record 10 of an entry of type 3, without its line number.
QString lancamento(const char* numero, const char* data, const QString& historico) {
    return QStringLiteral("10") + QStringLiteral("01") + QString::fromUtf8(numero) + QStringLiteral("03") +
           QString::fromUtf8(data) + QStringLiteral("3") + QString::fromUtf8(data) + texto(historico, 1000);
}

// A line of an entry, without its line number, whose link is the first 33 characters of `registro`,
// the record 10 of the court file `arquivo`.
QString linha(const char* numero, const char* conta, const char* lado, const char* valor, const char* arquivo,
              const QString& registro) {
    return QStringLiteral("11") + QStringLiteral("01") + QString::fromUtf8(numero) +
           QString::fromUtf8(conta) + kZeros21 + QStringLiteral("0") + QString::fromUtf8(lado) +
           QString::fromUtf8(valor) + QString::fromUtf8(arquivo) + texto(registro.left(33), 150) +
           brancos(822);
}

TEST(DemoPlanoDeContas, PlanoLancamentosEAlteracaoDeMarco) {
    karvo::test::TestDatabase db({QStringLiteral("db/demo")});
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    RecordingObserver observer;
    Driver driver(ambiente(db.connection(), pastas), observer, RunHooks::standard());
    RunRequest request = demoMonthlyRequest(pastas.saida());
    request.options.gerarPlanoConta = true;
    ASSERT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    for (const LogRow& row : driver.log().rows())
        EXPECT_FALSE(QStringList({"PCT0314.TXT", "LNC0314.TXT", "AAL0314.TXT"}).contains(row.tipoArquivo))
            << row.tipoArquivo.toStdString() << ": " << row.descricao.toStdString();

    const auto zip = zipEntries(pastas.saida() + QStringLiteral("/BALANCETE/BALANCETE_03.zip"));
    const QStringList pct = linhasDe(zip.value(QStringLiteral("PCT0314.TXT")));
    const QStringList lnc = linhasDe(zip.value(QStringLiteral("LNC0314.TXT")));
    const QStringList aal = linhasDe(zip.value(QStringLiteral("AAL0314.TXT")));
    const QStringList emp = linhasDe(zip.value(QStringLiteral("EMP0314.TXT")));
    const QStringList anl = linhasDe(zip.value(QStringLiteral("ANL0314.TXT")));
    EXPECT_EQ(larguraErrada(pct, 185), QStringList());
    EXPECT_EQ(larguraErrada(lnc, 1042), QStringList());
    EXPECT_EQ(larguraErrada(aal, 287), QStringList());

    // The two synthetic levels at the top take "C" from the accounts below them.
    EXPECT_EQ(pct, (QStringList{QStringLiteral("10") + QStringLiteral("01") + QStringLiteral("2") +
                                    brancos(174) + QStringLiteral("000001"),
                                nivel("01", "01", "000002"),
                                conta("600000000", QStringLiteral("000000000000000000000000000000"), "01",
                                      "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO", "S", "000003"),
                                nivel("02", "01", "000004"),
                                conta("620000000", QStringLiteral("600000000") + kZeros21, "02",
                                      "EXECUÇÃO DO ORÇAMENTO", "S", "000005"),
                                nivel("03", "01", "000006"),
                                conta("622000000", QStringLiteral("620000000") + kZeros21, "03",
                                      "EXECUÇÃO DA DESPESA", "S", "000007"),
                                nivel("04", "01", "000008"),
                                conta("622100000", QStringLiteral("622000000") + kZeros21, "04",
                                      "DISPONIBILIDADES DE CRÉDITO", "S", "000009"),
                                nivel("05", "01", "000010"),
                                conta("622110000", QStringLiteral("622100000") + kZeros21, "05",
                                      "CRÉDITO DISPONÍVEL", "A", "000011"),
                                conta("622130000", QStringLiteral("622100000") + kZeros21, "05",
                                      "CRÉDITO UTILIZADO", "S", "000012"),
                                nivel("06", "02", "000013"),
                                conta("622130100", QStringLiteral("622130000") + kZeros21, "06",
                                      "CRÉDITO EMPENHADO A LIQUIDAR", "A", "000014"),
                                QStringLiteral("99") + brancos(177) + QStringLiteral("000015")}));

    // Commitments 11, 12 and 13 (EMP's records 10: lines 1, 4 and 6) and the annulments of 20/03
    // in one entry, numbered by its first row, the annulment of commitment 10 (ANL's line 1). Each
    // entry is compared without the line numbers, so that entries other demo scripts add to the month
    // can sit between them.
    ASSERT_EQ(emp.size(), 8);
    ASSERT_EQ(anl.size(), 5);
    ASSERT_FALSE(lnc.isEmpty());
    EXPECT_EQ(lnc.last(), QStringLiteral("99") + brancos(1034) +
                              QStringLiteral("%1").arg(lnc.size(), 6, 10, QChar(u'0')));
    QMap<QString, QStringList> entradas;
    QString atual;
    for (const QString& l : lnc) {
        if (l.startsWith(QStringLiteral("10")))
            atual = l.mid(4, 13);
        if (!l.startsWith(QStringLiteral("99")))
            entradas[atual] << l.chopped(6);
    }
    EXPECT_EQ(entradas.value(QStringLiteral("0000000000004")),
              (QStringList{lancamento("0000000000004", "03032014", QStringLiteral("EMPENHO 11")),
                           linha("0000000000004", "622110000", "D", "0000050000,00", "04", emp[0]),
                           linha("0000000000004", "622130100", "C", "0000050000,00", "04", emp[0])}));
    EXPECT_EQ(entradas.value(QStringLiteral("0000000000006")),
              (QStringList{lancamento("0000000000006", "10032014", QStringLiteral("EMPENHO 12")),
                           linha("0000000000006", "622110000", "D", "0000001500,00", "04", emp[3]),
                           linha("0000000000006", "622130100", "C", "0000001500,00", "04", emp[3])}));
    EXPECT_EQ(entradas.value(QStringLiteral("0000000000008")),
              (QStringList{lancamento("0000000000008", "17032014", QStringLiteral("EMPENHO 13")),
                           linha("0000000000008", "622110000", "D", "0000000800,00", "04", emp[5]),
                           linha("0000000000008", "622130100", "C", "0000000800,00", "04", emp[5])}));
    EXPECT_EQ(entradas.value(QStringLiteral("0000000000010")),
              (QStringList{lancamento("0000000000010", "20032014", QStringLiteral("ANULAÇÃO DO EMPENHO 10")),
                           linha("0000000000010", "622110000", "C", "0000000500,00", "05", anl[0]),
                           linha("0000000000010", "622130100", "D", "0000000500,00", "05", anl[0])}));
    // February's commitment entry is not March's.
    EXPECT_FALSE(entradas.contains(QStringLiteral("0000000000002")));
    EXPECT_EQ(QStringList({emp[0].mid(27, 6), emp[3].mid(27, 6), emp[5].mid(27, 6), anl[0].mid(27, 6)}),
              QStringList({"000011", "000012", "000013", "000010"}));

    // Unit 01 of organ 02 joins the city hall's organ 01, unit 02.
    EXPECT_EQ(aal,
              (QStringList{QStringLiteral("10") + QStringLiteral("02") + QStringLiteral("01") +
                               QStringLiteral("01") + QStringLiteral("02") + QStringLiteral("17032014") +
                               QStringLiteral("31122014") +
                               texto(QStringLiteral("UNIDADE INCORPORADA AO GABINETE DO PREFEITO"), 255) +
                               QStringLiteral("000001"),
                           QStringLiteral("99") + brancos(279) + QStringLiteral("000002")}));

    // The links of the run beside the program.
    EXPECT_TRUE(QFile::exists(pastas.programa() + QStringLiteral("/CHAVE_LNC.XML")));
}

}  // namespace
