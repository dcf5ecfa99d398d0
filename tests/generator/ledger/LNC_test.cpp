// LNC: the journal entries of tests/fixtures/ledger/plano.sql, field by field: March's entries by
// key, event, date and type with their links, January's entries without key, July's opening entry,
// and the journal links saved beside the program.
#include "../ArquivosDeTeste.h"
#include "LedgerFixture.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"

#include <QDir>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// 150 zeros: the file key of a line without link.
const QString kSemVinculo = QString(150, u'0');

// Record 10 of the city hall (unit type 01).
QString lancamento(const char* numero, const char* mes, const char* data, const char* tipo,
                   const QString& historico, const char* seq) {
    return QStringLiteral("10") + QStringLiteral("01") + QString::fromUtf8(numero) + QString::fromUtf8(mes) +
           QString::fromUtf8(data) + QString::fromUtf8(tipo) + QString::fromUtf8(data) +
           texto(historico, 1000) + QString::fromUtf8(seq);
}

// Record 11: entry, account, attribute, side, amount, file code and key.
QString linha(const char* numero, const char* conta, const char* atributo, const char* lado,
              const char* valor, const char* arquivo, const QString& chave, const char* seq) {
    return QStringLiteral("11") + QStringLiteral("01") + QString::fromUtf8(numero) +
           QString::fromUtf8(conta) + kZeros21 + QString::fromUtf8(atributo) + QString::fromUtf8(lado) +
           QString::fromUtf8(valor) + QString::fromUtf8(arquivo) + chave + brancos(822) +
           QString::fromUtf8(seq);
}

QString encerramento(const char* seq) {
    return QStringLiteral("99") + brancos(1034) + QString::fromUtf8(seq);
}

// The lines of two court files standing for journal entries: a commitment (its first 33
// characters are the link) and a bank transfer (its first 200, longer than the file key: the key
// keeps the first 150).
const QString kLinhaEmp = QStringLiteral("10EMPENHO-15-CHAVE-DE-33-POSICOESXXXXXXX");
const QString kLinhaTrb =
    QStringLiteral("10TRANSFERENCIA-0012") + QString(180, u'T') + QStringLiteral("ABCDEF");

class LncTest : public LedgerTest {
  protected:
    // EMP and TRB register their links of March as they would after writing those lines.
    void vinculaEmpETrb() {
        registros().loadJournal(run());
        ArquivosDeTeste arquivos;
        ASSERT_TRUE(arquivos.abreComLinha(run(), QStringLiteral("EMP"), kLinhaEmp));
        registros().GravaLNC(run(), CriterioLnc::empenho(15), QStringLiteral("04"), 33);
        run().Fechar_Arquivo();
        ASSERT_TRUE(arquivos.abreComLinha(run(), QStringLiteral("TRB"), kLinhaTrb));
        registros().GravaLNC(run(), CriterioLnc::transferencia(QStringLiteral("12345-6")),
                             QStringLiteral("15"), 200);
        run().Fechar_Arquivo();
    }
    QString chaveLnc() const { return pastas.programa() + QStringLiteral("/CHAVE_LNC.XML"); }

    void confere(const QStringList& expected) {
        const QStringList lines = linhas(QStringLiteral("LNC"));
        EXPECT_EQ(larguraErrada(lines, 1042), QStringList());
        ASSERT_EQ(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
};

// LNC alone, or after a writer's links made the journal links read the month (that read then puts
// aside LNC's rows too): the same file, and the month's journal read from the base once.
class LncLeituraTest : public LncTest, public testing::WithParamInterface<bool> {
  protected:
    void escreveLnc() {
        int leituras = 0;
        karvo::db::setExecuteTrace([&leituras](const QString& sql, const QVariantList&) {
            if (sql.contains(QStringLiteral("CONDIA_TCE"), Qt::CaseInsensitive) &&
                sql.contains(QStringLiteral("BETWEEN")))
                ++leituras;
        });
        if (GetParam()) {
            registros().loadJournal(run());
            // A payment order of no row: nothing linked, the month read.
            registros().GravaLNC(run(), CriterioLnc::ordemPagamento(999999), QStringLiteral("10"), 60);
        }
        ANEXO_II_LNC(run());
        karvo::db::setExecuteTrace({});
        EXPECT_EQ(leituras, 1);
    }
};

INSTANTIATE_TEST_SUITE_P(AposVinculosOuSo, LncLeituraTest, testing::Bool());

TEST_F(LncTest, MarcoPorChaveEventoDataETipo) {
    ctx().options.gerarPlanoConta = true;
    vinculaEmpETrb();
    ANEXO_II_LNC(run());
    const QString emp = texto(QStringLiteral("10EMPENHO-15-CHAVE-DE-33-POSICOES"), 150);
    const QString trb = kLinhaTrb.left(150);
    confere({
        // The month's first day (28/02 stays out).
        lancamento("0000000000100", "03", "01032014", "2", QStringLiteral("PRIMEIRO DIA"), "000001"),
        linha("0000000000100", "111110100", "0", "D", "0000000002,00", "00", kSemVinculo, "000002"),
        linha("0000000000100", "112000000", "2", "C", "0000000002,00", "00", kSemVinculo, "000003"),
        // Commitment 15, event only: rows outside the chart, without court code or sent from April are
        // no lines of it.
        lancamento("0000000000110", "03", "05032014", "3", QStringLiteral("EMPENHO 15"), "000004"),
        linha("0000000000110", "111110100", "0", "D", "0000001000,00", "04", emp, "000005"),
        linha("0000000000110", "112000000", "2", "C", "0000001000,00", "04", emp, "000006"),
        // Both sides on one account.
        lancamento("0000000000120", "03", "12032014", "2", QStringLiteral("TRANSFERÊNCIA"), "000007"),
        linha("0000000000120", "111110100", "0", "D", "0000000300,00", "15", trb, "000008"),
        linha("0000000000120", "111110100", "0", "C", "0000000300,00", "15", trb, "000009"),
        // The key K'1 on two dates: two entries of type 1 dated the first of March, each with its own
        // rows only (February's stay out).
        lancamento("0000000000130", "03", "01032014", "1", QStringLiteral("CHAVE DIA 15"), "000010"),
        linha("0000000000130", "111000000", "1", "D", "0000000050,00", "00", kSemVinculo, "000011"),
        linha("0000000000130", "112000000", "2", "C", "0000000050,00", "00", kSemVinculo, "000012"),
        lancamento("0000000000140", "03", "01032014", "1", QStringLiteral("CHAVE DIA 20"), "000013"),
        linha("0000000000140", "111000000", "1", "D", "0000000070,00", "00", kSemVinculo, "000014"),
        linha("0000000000140", "112000000", "2", "C", "0000000070,00", "00", kSemVinculo, "000015"),
        // A negative debit is a credit and a negative credit a debit.
        lancamento("0000000000150", "03", "25032014", "2", QStringLiteral("ESTORNO"), "000016"),
        linha("0000000000150", "111110101", "0", "C", "0000000100,00", "00", kSemVinculo, "000017"),
        linha("0000000000150", "112000000", "2", "D", "0000000100,00", "00", kSemVinculo, "000018"),
        // March's rows without key and event are in no entry. The month's last day: the history is
        // the first 1000 characters of the first row's; the row on the account without court
        // account is no line (01/04 stays out).
        lancamento("0000000000160", "03", "31032014", "2", QStringLiteral("ULTIMO DIA ") + QString(989, u'H'),
                   "000019"),
        linha("0000000000160", "111110100", "0", "D", "0000000004,00", "00", kSemVinculo, "000020"),
        linha("0000000000160", "112000000", "2", "C", "0000000004,00", "00", kSemVinculo, "000021"),
        encerramento("000022"),
    });
    EXPECT_EQ(achados(), QStringList());

    // The run's links saved beside the program: the five rows of commitment 15 and the two of the
    // transfer.
    ASSERT_TRUE(QFile::exists(chaveLnc()));
    karvo::dataset::DataSet salvo;
    salvo.loadFromFile(chaveLnc());
    EXPECT_EQ(salvo.recordCount(), 7);
}

TEST_P(LncLeituraTest, JaneiroSemChaveAntesDosComChave) {
    ctx().options.gerarPlanoConta = true;
    mes(1);
    escreveLnc();
    confere({
        // The opening rows of 2 January (type 1) and the adjustment of the 20th (type 2), each with its
        // own number, history and rows.
        lancamento("0000000000001", "01", "01012014", "1", QStringLiteral("ABERTURA DO EXERCÍCIO"), "000001"),
        linha("0000000000001", "111110100", "0", "D", "0000005000,00", "00", kSemVinculo, "000002"),
        linha("0000000000001", "112000000", "2", "C", "0000005000,00", "00", kSemVinculo, "000003"),
        lancamento("0000000000003", "01", "20012014", "2", QStringLiteral("AJUSTE"), "000004"),
        linha("0000000000003", "111110100", "0", "D", "0000000010,00", "00", kSemVinculo, "000005"),
        linha("0000000000003", "112000000", "2", "C", "0000000010,00", "00", kSemVinculo, "000006"),
        lancamento("0000000000010", "01", "15012014", "3", QStringLiteral("EMPENHO 1"), "000007"),
        linha("0000000000010", "111000000", "1", "D", "0000000200,00", "00", kSemVinculo, "000008"),
        linha("0000000000010", "112000000", "2", "C", "0000000200,00", "00", kSemVinculo, "000009"),
        encerramento("000010"),
    });
}

TEST_P(LncLeituraTest, JulhoComecaPelaAbertura) {
    ctx().options.gerarPlanoConta = true;
    mes(7);
    escreveLnc();
    confere({
        // January to June by account, attribute and side, whatever the court code or send month (not
        // without court account: 160000000's 9,00 of 31/03 stays out), up to 30 June; numbered and
        // described by the first row without key and event. 111000000: 200 + 999 + 50 + 70 + 6 (30/06);
        // 111110100 debit: 5000 + 10 + 1000 + 300 + 1 + 16 (28/02) + 2 (01/03) + 4 (31/03) + 32 (01/04);
        // 112000000: 5000 + 10 + 200 + 999 + 1000 + 50 + 70 - 100 + 1 + 16 + 2 + 4 + 32 + 6.
        lancamento("0000000000001", "07", "01072014", "1", QStringLiteral("ABERTURA DO EXERCÍCIO"), "000001"),
        linha("0000000000001", "111000000", "1", "D", "0000001325,00", "00", kSemVinculo, "000002"),
        linha("0000000000001", "111110100", "0", "D", "0000006365,00", "00", kSemVinculo, "000003"),
        linha("0000000000001", "111110100", "0", "C", "0000000300,00", "00", kSemVinculo, "000004"),
        linha("0000000000001", "111110101", "0", "C", "0000000100,00", "00", kSemVinculo, "000005"),
        linha("0000000000001", "112000000", "2", "C", "0000007290,00", "00", kSemVinculo, "000006"),
        linha("0000000000001", "130000000", "0", "D", "0000000007,00", "00", kSemVinculo, "000007"),
        linha("0000000000001", "140000000", "0", "D", "0000000008,00", "00", kSemVinculo, "000008"),
        // 1 July is the month's, not the opening's.
        lancamento("0000000000702", "07", "01072014", "2", QStringLiteral("PRIMEIRO DE JULHO"), "000009"),
        linha("0000000000702", "111110101", "0", "D", "0000000003,00", "00", kSemVinculo, "000010"),
        linha("0000000000702", "112000000", "2", "C", "0000000003,00", "00", kSemVinculo, "000011"),
        lancamento("0000000000700", "07", "08072014", "3", QStringLiteral("EMPENHO 70"), "000012"),
        linha("0000000000700", "111110100", "0", "D", "0000000040,00", "00", kSemVinculo, "000013"),
        linha("0000000000700", "112000000", "2", "C", "0000000040,00", "00", kSemVinculo, "000014"),
        // The month's last day (1 August stays out).
        lancamento("0000000000704", "07", "31072014", "2", QStringLiteral("FIM DE JULHO"), "000015"),
        linha("0000000000704", "111110101", "0", "D", "0000000001,00", "00", kSemVinculo, "000016"),
        linha("0000000000704", "112000000", "2", "C", "0000000001,00", "00", kSemVinculo, "000017"),
        encerramento("000018"),
    });
}

// A day's rows make their entries in row order and the days come in date order, whatever order
// the base keeps the rows in; an account written with trailing blanks is the chart's account.
TEST_P(LncLeituraTest, DiasEmOrdemDeDataELinha) {
    ctx().options.gerarPlanoConta = true;
    mes(10);
    const QString insere = QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, IE, BALCO, DEBIT, CREDI, DISCRI) "
        "VALUES (%1, 1, '%2', 'EV.1', '%3', 10, '%4', %5, %6, '%7');\n");
    db->run(insere.arg(402).arg("2014-10-07", "K2", "111110100", "20.00", "0", "SEGUNDA") +
            insere.arg(403).arg("2014-10-07", "K3", "112000000  ", "0", "30.00", "OUTRA DO K3") +
            insere.arg(401).arg("2014-10-07", "K2", "112000000", "0", "20.00", "PRIMEIRA") +
            insere.arg(400).arg("2014-10-07", "K3", "111110100", "30.00", "0", "K3") +
            insere.arg(500).arg("2014-10-03", "K4", "111110100", "10.00", "0", "DIA 3") +
            insere.arg(501).arg("2014-10-03", "K4", "112000000", "0", "10.00", "DIA 3"));
    escreveLnc();
    db->run(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE BETWEEN '2014-10-01' AND '2014-10-31';"));
    confere({
        lancamento("0000000000500", "10", "03102014", "2", QStringLiteral("DIA 3"), "000001"),
        linha("0000000000500", "111110100", "0", "D", "0000000010,00", "00", kSemVinculo, "000002"),
        linha("0000000000500", "112000000", "2", "C", "0000000010,00", "00", kSemVinculo, "000003"),
        lancamento("0000000000400", "10", "07102014", "2", QStringLiteral("K3"), "000004"),
        linha("0000000000400", "111110100", "0", "D", "0000000030,00", "00", kSemVinculo, "000005"),
        linha("0000000000400", "112000000", "2", "C", "0000000030,00", "00", kSemVinculo, "000006"),
        lancamento("0000000000401", "10", "07102014", "2", QStringLiteral("PRIMEIRA"), "000007"),
        linha("0000000000401", "111110100", "0", "D", "0000000020,00", "00", kSemVinculo, "000008"),
        linha("0000000000401", "112000000", "2", "C", "0000000020,00", "00", kSemVinculo, "000009"),
        encerramento("000010"),
    });
}

// A blank key is a key: its rows make an entry apart from the rows without key of the same day,
// event and type.
TEST_P(LncLeituraTest, ChaveEmBrancoNaoEhChaveAusente) {
    ctx().options.gerarPlanoConta = true;
    mes(10);
    db->run(QStringLiteral(
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, IE, BALCO, DEBIT, CREDI, DISCRI) "
        "VALUES (600, 1, '2014-10-09', 'EV.1', NULL, 10, '111110100', 5.00, 0, 'SEM CHAVE');\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, IE, BALCO, DEBIT, CREDI, DISCRI) "
        "VALUES (601, 1, '2014-10-09', 'EV.1', '', 10, '112000000', 0, 5.00, 'EM BRANCO');\n"));
    escreveLnc();
    db->run(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE BETWEEN '2014-10-01' AND '2014-10-31';"));
    confere({
        lancamento("0000000000600", "10", "09102014", "2", QStringLiteral("SEM CHAVE"), "000001"),
        linha("0000000000600", "111110100", "0", "D", "0000000005,00", "00", kSemVinculo, "000002"),
        lancamento("0000000000601", "10", "09102014", "2", QStringLiteral("EM BRANCO"), "000003"),
        linha("0000000000601", "112000000", "2", "C", "0000000005,00", "00", kSemVinculo, "000004"),
        encerramento("000005"),
    });
}

// Unticked: only the closing record, and no link table is saved.
TEST_F(LncTest, SemPlanoDeContas) {
    ANEXO_II_LNC(run());
    EXPECT_EQ(linhas(QStringLiteral("LNC")), QStringList{encerramento("000001")});
    EXPECT_EQ(avulsa->observer.rows.last().state, FileState::NoInformation);
    EXPECT_FALSE(QFile::exists(chaveLnc()));
}

// The links are saved also when LNC itself is not ticked.
TEST_F(LncTest, VinculosSalvosSemOArquivo) {
    ctx().options.gerarPlanoConta = true;
    for (FileItem& item : ctx().files)
        if (item.text.startsWith(QStringLiteral("LNC")))
            item.ticked = false;
    ANEXO_II_LNC(run());
    EXPECT_FALSE(QFile::exists(ctx().pathTXT + QStringLiteral("LNC0314.TXT")));
    EXPECT_TRUE(QFile::exists(chaveLnc()));
}

// A program folder that refuses CHAVE_LNC.XML is told in a box; the file is complete all the same.
TEST_F(LncTest, PastaDoProgramaRecusaOsVinculos) {
    ctx().options.gerarPlanoConta = true;
    ASSERT_TRUE(QDir(pastas.programa()).removeRecursively());
    QFile ocupada(pastas.programa());
    ASSERT_TRUE(ocupada.open(QIODevice::WriteOnly));
    ocupada.close();
    ANEXO_II_LNC(run());
    EXPECT_EQ(linhas(QStringLiteral("LNC")).size(), 22);
    ASSERT_FALSE(avulsa->observer.messages.isEmpty());
    EXPECT_EQ(avulsa->observer.messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(avulsa->observer.messages.last().text.startsWith(
        QStringLiteral("Não foi possível gravar o arquivo CHAVE_LNC.XML na pasta do programa")));
}

}  // namespace
