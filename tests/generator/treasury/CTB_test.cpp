// CTB on tests/fixtures/treasury/contas.sql: March 2014 and January 2014 field by field (accounts of
// every class, merged cash and linked accounts, a closed account, an overdrawn account with reversed
// movements, excluded movements, the three kinds of transfer, a source code longer than its field), an
// entity without accounts, the comparison rows it feeds and how they meet the other writers' amounts
// on a class 4 or 5 account, and the account identity.
#include "../ArquivosDeTeste.h"
#include "../EscritorFixture.h"
#include "generator/registries/ComparativoFR.h"
#include "generator/treasury/SaldosCtb.h"
#include "generator/treasury/TreasuryWriters.h"
#include "generator/validators/ContaCorrente.h"

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::Decimal;

namespace {

// The run's organ 02 and unit 05.
const QString kOrgaoUnidade = QStringLiteral("0205");
// Bank, agency, account, check digit and class of the court accounts.
const QString kConta6 = QStringLiteral(
    "001"
    "1234"
    "000000000888"
    "1"
    "06");
const QString kConta1 = QStringLiteral(
    "001"
    "1234"
    "000000012345"
    "6"
    "01");
const QString kFechada = QStringLiteral(
    "001"
    "1234"
    "000000000999"
    "9"
    "01");
const QString kConta2 = QStringLiteral(
    "104"
    "0001"
    "000000000777"
    "X"
    "02");
const QString kLimite = QStringLiteral(
    "341"
    "0400"
    "000000055555"
    "5"
    "01");
const QString kVinculada5 = QStringLiteral(
    "777"
    "7777"
    "777777777777"
    "7"
    "05");
const QString kVinculada4 = QStringLiteral(
    "888"
    "8888"
    "888888888888"
    "8"
    "04");
const QString kCaixa = QStringLiteral(
    "999"
    "9999"
    "999999999999"
    "9"
    "03");

QString registro10(const QString& conta, const char* inicial, const char* entradas, const char* saidas,
                   const char* final, const char* seq) {
    return QStringLiteral("10") + kOrgaoUnidade + conta + QString::fromLatin1(inicial) +
           QString::fromLatin1(entradas) + QString::fromLatin1(saidas) + QString::fromLatin1(final) +
           brancos(10) + QString::fromLatin1(seq);
}

QString registro11(const QString& conta, const char* fonte, const char* inicial, const char* entradas,
                   const char* saidas, const char* final17, const char* seq) {
    return QStringLiteral("11") + kOrgaoUnidade + conta + QString::fromLatin1(fonte) +
           QString::fromLatin1(inicial) + QString::fromLatin1(entradas) + QString::fromLatin1(saidas) +
           QString::fromLatin1(final17) + QString::fromLatin1(seq);
}

class AnexoCtbTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("treasury/contas.sql")); }

    void confere(const QStringList& expected) {
        const QStringList lines = linhas(QStringLiteral("CTB"));
        EXPECT_EQ(larguraErrada(lines, 96), QStringList());
        ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    }
    // The comparison row of an account, source and direction: "CTB|EXT|ERRO", or "-" when absent.
    QString comparacao(const QString& conta, const QString& dv, const QString& tc, const QString& fonte,
                       const QString& tipo) {
        karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
        const QString banco = tc == u"4"   ? QStringLiteral("888")
                              : tc == u"5" ? QStringLiteral("777")
                                           : QStringLiteral("001");
        const QString agencia = tc == u"4"   ? QStringLiteral("8888")
                                : tc == u"5" ? QStringLiteral("7777")
                                             : QStringLiteral("1234");
        if (!fr.locate(
                QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                {QStringLiteral("02"), QStringLiteral("05"), banco, agencia, conta, dv, tc, fonte, tipo}))
            return QStringLiteral("-");
        return fr.asDecimal(QStringLiteral("CTB")).toString(2, u',') + u'|' +
               fr.asDecimal(QStringLiteral("EXT")).toString(2, u',') + u'|' +
               fr.asString(QStringLiteral("ERRO"));
    }
};

TEST_F(AnexoCtbTest, MarcoCampoACampo) {
    ANEXO_II_CTB(run());
    confere({
        // Class 6: its own record, in no total. Its source 10203999 (detail 14, 7,00 in on 17 March)
        // is written by its first six characters.
        registro10(kConta6, "0000000005,00", "0000000007,00", "0000000000,00", "0000000012,00", "000001"),
        registro11(kConta6, "100000", "0000000005,00", "0000000000,00", "0000000000,00", "00000000000005,00",
                   "000002"),
        registro11(kConta6, "102039", "0000000000,00", "0000000007,00", "0000000000,00", "00000000000007,00",
                   "000003"),
        // 12345-6 and 12345-6B: entries 400 + 60 (no description) + 25 (transfer in) - 25 (transfer
        // inside the account and source) + 70 (to VINC4 under its source); exits 150 + 70 + 25 - 25 +
        // 70; the "Receita Desc." and "DESCON" rows are left out.
        registro10(kConta1, "0000001400,00", "0000000530,00", "0000000290,00", "0000001640,00", "000004"),
        registro11(kConta1, "100000", "0000001300,00", "0000000460,00", "0000000220,00", "00000000001540,00",
                   "000005"),
        registro11(kConta1, "101000", "0000000000,00", "0000000070,00", "0000000070,00", "00000000000000,00",
                   "000006"),
        registro11(kConta1, "102050", "0000000100,00", "0000000000,00", "0000000000,00", "00000000000100,00",
                   "000007"),
        // 20,00 of February whose debit is null; in 80,00 and the reversed payment's 10,00, out the
        // reversed receipt's 30,00 and 230,00: overdrawn by 150,00, the minus sign in the first
        // position of each final balance.
        registro10(kConta2, "0000000020,00", "0000000090,00", "0000000260,00", "-000000150,00", "000008"),
        registro11(kConta2, "100000", "0000000020,00", "0000000090,00", "0000000260,00", "-0000000000150,00",
                   "000009"),
        // LIM, closed on 1 March: still March's. Opening 1 (1/1) + 2 (31/1) + 4 (1/2) + 8 (28/2); in
        // 16 (1/3), out 30 (31/3), 64 of 1 April left out. Its transfers to 12345-6 in 102050 of 1 and
        // 31 March (100 + 200) pass through it under 102050; those of 28 February and 1 April do not.
        registro10(kLimite, "0000000015,00", "0000000316,00", "0000000330,00", "0000000001,00", "000010"),
        registro11(kLimite, "100000", "0000000015,00", "0000000016,00", "0000000030,00", "00000000000001,00",
                   "000011"),
        registro11(kLimite, "102050", "0000000000,00", "0000000300,00", "0000000300,00", "00000000000000,00",
                   "000012"),
        registro10(kVinculada5, "0000000300,00", "0000000000,00", "0000000100,00", "0000000200,00", "000013"),
        registro11(kVinculada5, "100000", "0000000300,00", "0000000000,00", "0000000100,00",
                   "00000000000200,00", "000014"),
        // VINC4 and VINC4B: one account.
        registro10(kVinculada4, "0000000225,00", "0000000110,00", "0000000005,00", "0000000330,00", "000015"),
        registro11(kVinculada4, "101000", "0000000225,00", "0000000110,00", "0000000005,00",
                   "00000000000330,00", "000016"),
        // CAIXA and CAIXA2: one account.
        registro10(kCaixa, "0000000060,00", "0000000000,00", "0000000015,00", "0000000045,00", "000017"),
        registro11(kCaixa, "100000", "0000000060,00", "0000000000,00", "0000000015,00", "00000000000045,00",
                   "000018"),
        // Previous exercise (1 January, the closed account left out): cash, bank 1000,00 + LIM's 1,00,
        // linked; then the month's end, bank 1640,00 + LIM's 1,00, linked 200,00 + 330,00 - 150,00.
        QStringLiteral("90") + kOrgaoUnidade + QStringLiteral("0000000050,00") +
            QStringLiteral("0000001001,00") + QStringLiteral("0000000500,00") +
            QStringLiteral("0000000045,00") + QStringLiteral("0000001641,00") +
            QStringLiteral("0000000380,00") + brancos(6) + QStringLiteral("000019"),
        // Source 100000 at the month's end: linked 200,00 - 150,00.
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("100000") + QStringLiteral("0000000050,00") +
            QStringLiteral("0000001001,00") + QStringLiteral("0000000300,00") +
            QStringLiteral("0000000045,00") + QStringLiteral("0000001541,00") +
            QStringLiteral("0000000050,00") + QStringLiteral("000020"),
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("101000") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000200,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000330,00") + QStringLiteral("000021"),
        // Source 102039 of the class 6 account: its row, in no total.
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("102039") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("000022"),
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("102050") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000100,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("000023"),
        QStringLiteral("99") + brancos(88) + QStringLiteral("000024"),
    });
    EXPECT_TRUE(achados().isEmpty());
}

// January: the month begins on the 2nd, so the movements of 1 January are the opening balance, not
// entries; the account closed on 28 February is still open; the month ends on the 31st.
TEST_F(AnexoCtbTest, JaneiroComecaEmDois) {
    mes(1);
    ANEXO_II_CTB(run());
    confere({
        registro10(kFechada, "0000000070,00", "0000000000,00", "0000000000,00", "0000000070,00", "000001"),
        registro11(kFechada, "100000", "0000000070,00", "0000000000,00", "0000000000,00", "00000000000070,00",
                   "000002"),
        registro10(kConta1, "0000001000,00", "0000000011,00", "0000000000,00", "0000001011,00", "000003"),
        registro11(kConta1, "100000", "0000001000,00", "0000000011,00", "0000000000,00", "00000000001011,00",
                   "000004"),
        // LIM: 1 January opens it, 31 January is an entry, 1 February is not January's.
        registro10(kLimite, "0000000001,00", "0000000002,00", "0000000000,00", "0000000003,00", "000005"),
        registro11(kLimite, "100000", "0000000001,00", "0000000002,00", "0000000000,00", "00000000000003,00",
                   "000006"),
        registro10(kVinculada5, "0000000300,00", "0000000000,00", "0000000000,00", "0000000300,00", "000007"),
        registro11(kVinculada5, "100000", "0000000300,00", "0000000000,00", "0000000000,00",
                   "00000000000300,00", "000008"),
        registro10(kVinculada4, "0000000200,00", "0000000000,00", "0000000000,00", "0000000200,00", "000009"),
        registro11(kVinculada4, "101000", "0000000200,00", "0000000000,00", "0000000000,00",
                   "00000000000200,00", "000010"),
        registro10(kCaixa, "0000000050,00", "0000000000,00", "0000000000,00", "0000000050,00", "000011"),
        registro11(kCaixa, "100000", "0000000050,00", "0000000000,00", "0000000000,00", "00000000000050,00",
                   "000012"),
        QStringLiteral("90") + kOrgaoUnidade + QStringLiteral("0000000050,00") +
            QStringLiteral("0000001071,00") + QStringLiteral("0000000500,00") +
            QStringLiteral("0000000050,00") + QStringLiteral("0000001084,00") +
            QStringLiteral("0000000500,00") + brancos(6) + QStringLiteral("000013"),
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("100000") + QStringLiteral("0000000050,00") +
            QStringLiteral("0000001071,00") + QStringLiteral("0000000300,00") +
            QStringLiteral("0000000050,00") + QStringLiteral("0000001084,00") +
            QStringLiteral("0000000300,00") + QStringLiteral("000014"),
        QStringLiteral("91") + kOrgaoUnidade + QStringLiteral("101000") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000200,00") +
            QStringLiteral("0000000000,00") + QStringLiteral("0000000000,00") +
            QStringLiteral("0000000200,00") + QStringLiteral("000015"),
        QStringLiteral("99") + brancos(88) + QStringLiteral("000016"),
    });
}

TEST_F(AnexoCtbTest, EntidadeSemContas) {
    ctx().codEntidade = 3;
    ANEXO_II_CTB(run());
    confere({QStringLiteral("99") + brancos(88) + QStringLiteral("000001")});
}

// Another writer reports VINC4, VINC4B and VINC5 by their ledger accounts; CTB reports them as the
// one account of their class: the comparison meets both sides on the class's identity.
TEST_F(AnexoCtbTest, ComparacaoDasContasVinculadas) {
    registros().CriarARQ_FR_Comparativo(run());
    ArquivosDeTeste arquivos;
    ASSERT_TRUE(arquivos.abre(run(), QStringLiteral("EXT")));
    const auto ext = [&](const char* classe, const char* balco, const char* fonte, const char* tipo,
                         const char* valor) {
        const QString c = QString::fromLatin1(classe);
        const IdentidadeConta conta{c, c == u"4" ? QStringLiteral("888") : QStringLiteral("777"),
                                    c == u"4" ? QStringLiteral("8888") : QStringLiteral("7777"),
                                    QString::fromLatin1(balco),
                                    c == u"4" ? QStringLiteral("8") : QStringLiteral("7")};
        run().registries().GravarARQ_FR_Comparativo(
            run(), QString(), QString(), conta, QString::fromLatin1(fonte), QString::fromLatin1(tipo),
            QStringLiteral("EXT"), *Decimal::parse(QString::fromLatin1(valor)));
    };
    ext("4", "111110200", "101000", "ENT", "110.00");
    ext("4", "111110201", "101000", "SAI", "5.00");
    ext("5", "111110300", "100000", "SAI", "60.00");
    run().Fechar_Arquivo();

    ANEXO_II_CTB(run());
    const QString v4 = QStringLiteral("888888888888"), v5 = QStringLiteral("777777777777");
    EXPECT_EQ(comparacao(v4, QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("101000"),
                         QStringLiteral("ENT")),
              QStringLiteral("110,00|110,00|"));
    EXPECT_EQ(comparacao(v4, QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("101000"),
                         QStringLiteral("SAI")),
              QStringLiteral("5,00|5,00|"));
    EXPECT_EQ(comparacao(v5, QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("100000"),
                         QStringLiteral("SAI")),
              QStringLiteral("100,00|60,00|ERRO"));
    EXPECT_EQ(comparacao(v5, QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("100000"),
                         QStringLiteral("ENT")),
              QStringLiteral("0,00|0,00|"));
    // No row is left under a ledger account.
    for (const char* balco : {"111110200", "111110201", "111110300"})
        EXPECT_EQ(comparacao(QString::fromLatin1(balco), QStringLiteral("8"), QStringLiteral("4"),
                             QStringLiteral("101000"), QStringLiteral("ENT")),
                  QStringLiteral("-"));
    // A bank account's rows: CTB alone, so they do not balance.
    EXPECT_EQ(comparacao(QStringLiteral("000000012345"), QStringLiteral("6"), QStringLiteral("1"),
                         QStringLiteral("100000"), QStringLiteral("ENT")),
              QStringLiteral("460,00|0,00|ERRO"));
    // The class 6 account's source 10203999 by its first six characters.
    EXPECT_EQ(comparacao(QStringLiteral("000000000888"), QStringLiteral("1"), QStringLiteral("6"),
                         QStringLiteral("102039"), QStringLiteral("ENT")),
              QStringLiteral("7,00|0,00|ERRO"));
    EXPECT_EQ(registros().comparativo().CdsFR().recordCount(), 2 * 11);
}

// The month's movements are matched to their account by the movement's own account (trailing
// blanks aside, as the base compares), under the source of their detail.
class AnexoCtbContaDoMovimentoTest : public AnexoCtbTest {
  protected:
    static void SetUpTestSuite() {
        AnexoCtbTest::SetUpTestSuite();
        db->run(
            QStringLiteral("INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NOME) "
                           "VALUES ('2014-03-16', '777-0 ', 3, 5.00, 0, 'RECEITA');\n"
                           "INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NOME) "
                           "VALUES ('2014-03-17', 'VINC5', 2, 7.00, 0, 'CONVENIO');\n"));
    }
};

TEST_F(AnexoCtbContaDoMovimentoTest, PelaContaDoMovimentoEFonteDoDetalhe) {
    ANEXO_II_CTB(run());
    const QStringList lines = linhas(QStringLiteral("CTB"));
    EXPECT_EQ(larguraErrada(lines, 96), QStringList());
    ASSERT_EQ(lines.size(), 25);
    // 12345-6's source 102050 keeps only its opening balance.
    EXPECT_EQ(lines[6], registro11(kConta1, "102050", "0000000100,00", "0000000000,00", "0000000000,00",
                                   "00000000000100,00", "000007"));
    // "777-0 " is 777-0: 90,00 + 5,00 in, 260,00 out.
    EXPECT_EQ(lines[7], registro10(kConta2, "0000000020,00", "0000000095,00", "0000000260,00",
                                   "-000000145,00", "000008"));
    // Detail 2 (12345-6, source 102050) moved on VINC5: VINC5 under source 102050.
    EXPECT_EQ(lines[12], registro10(kVinculada5, "0000000300,00", "0000000007,00", "0000000100,00",
                                    "0000000207,00", "000013"));
    EXPECT_EQ(lines[13], registro11(kVinculada5, "100000", "0000000300,00", "0000000000,00", "0000000100,00",
                                    "00000000000200,00", "000014"));
    EXPECT_EQ(lines[14], registro11(kVinculada5, "102050", "0000000000,00", "0000000007,00", "0000000000,00",
                                    "00000000000007,00", "000015"));
}

TEST(IdentidadeCtb, PorClasseEPelosCamposDoTribunal) {
    struct Caso {
        const char* nome;
        ctb::ContaRegistro conta;
        const char* contaTce;
        const char* esperado;  // banco|agencia|conta|dv|tipo
    };
    const auto r = [](const char* classe, const char* banco, const char* agencia, const char* agenciaXml,
                      const char* conta, const char* contaXml, const char* dv) {
        return ctb::ContaRegistro{QString::fromLatin1(classe),  QString::fromLatin1(banco),
                                  QString::fromLatin1(agencia), QString::fromLatin1(agenciaXml),
                                  QString::fromLatin1(conta),   QString::fromLatin1(contaXml),
                                  QString::fromLatin1(dv)};
    };
    const Caso casos[] = {
        {"camposDoTribunal", r("1", "1", "99", "1234-5", "0", "12345", "6"), "S",
         "001|1234|000000012345|6|01"},
        {"digitoDeDoisCaracteres", r("2", "104", "", "0001", "", "777", "X1"), "S",
         "104|0001|000000000777|X|02"},
        {"contaDoCadastro", r("1", "001", "12-34", "", "12345-6", "", ""), "N", "001|1234|000000012345|6|01"},
        {"contaComLetrasEBrancos", r("2", "756", "3001", "", "AB 12 3", "", ""), "N",
         "756|3001|000000000012|3|02"},
        {"caixa", r("3", "001", "1234", "1234", "1", "1", "1"), "S", "999|9999|999999999999|9|03"},
        {"vinculada4", r("4", "", "", "", "VINC4", "", ""), "N", "888|8888|888888888888|8|04"},
        {"vinculada5", r("5", "", "", "", "VINC5", "", ""), "S", "777|7777|777777777777|7|05"},
        {"classeSeis", r("6", "001", "1234", "1234", "888-1", "888", "1"), "S", "001|1234|000000000888|1|06"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ctb::identidadeCtb(c.conta, QString::fromLatin1(c.contaTce)).chave(),
                  QString::fromLatin1(c.esperado))
            << c.nome;
}

TEST(ContaComparada, ClassesTresQuatroECincoPelaIdentidadeFixa) {
    struct Caso {
        const char* classe;
        const char* conta;
        const char* esperado;  // banco|agencia|conta|dv|classe
    };
    const Caso casos[] = {
        {"4", "111110200", "888|8888|888888888888|8|4"},
        {"04", "111110200", "888|8888|888888888888|8|4"},
        {" 5 ", "111110300", "777|7777|777777777777|7|5"},
        {"3", "999999999999", "999|9999|999999999999|9|3"},
        {"1", "000000012345", "001|1234|000000012345|6|1"},
        {"6", "000000000888", "001|1234|000000000888|6|6"},
        {"", "000000012345", "001|1234|000000012345|6|"},
    };
    for (const Caso& c : casos) {
        const ContaComparada r =
            contaComparada(QStringLiteral("001"), QStringLiteral("1234"), QString::fromLatin1(c.conta),
                           QStringLiteral("6"), QString::fromLatin1(c.classe));
        EXPECT_EQ(QStringList({r.banco, r.agencia, r.conta, r.dv, r.tc}).join(u'|'),
                  QString::fromLatin1(c.esperado))
            << c.classe;
    }
}

}  // namespace
