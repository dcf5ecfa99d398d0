// ANL: the annulments of March 2014 of tests/fixtures/budget/empenhos.sql, field by field: two on
// 25/03 numbered 1 and 2 although of different commitments, one on 28/03 numbered 1 again; the
// committed value with the reinforcements of the exercise up to the month; the month's first and last
// day; the works record; the journal links.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

const QString kChave10 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000010");
const QString kChave15 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000015");
const QString kChave16 = QStringLiteral(
    "0003"
    "02"
    "05"
    "99"
    "999"
    "1"
    "005"
    "449051"
    "01"
    "000016");
const QString kChave17 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000017");
const QString kChave19 = QStringLiteral(
    "0002"
    "02"
    "05"
    "04"
    "122"
    "2"
    "002"
    "339039"
    "00"
    "000019");
const QString kConstrutora = texto(QStringLiteral("CONSTRUTORA ALFA LTDA"), 50);

class AnlTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/empenhos.sql")); }
};

TEST_F(AnlTest, AnulacoesDoMesCampoACampo) {
    ANEXO_II_ANL(run());
    const QStringList lines = linhas(QStringLiteral("ANL"));
    EXPECT_EQ(larguraErrada(lines, 349), QStringList());
    const QStringList expected{
        // Commitment 10 of February: 300,00 + 3,00 (01/01) + 60,00 (February) + 40,00 (March), not
        // the 900,00 of 31/12/2013; 100,00 annulled (its annulment of 28/02 is February's).
        QStringLiteral("10") + kChave10 + QStringLiteral("25032014") + QStringLiteral("001") +
            QStringLiteral("10022014") + QStringLiteral("0000000403,00") + QStringLiteral("0000000100,00") +
            kConstrutora + QStringLiteral("2") + QStringLiteral("11444777000161") +
            texto(QStringLiteral("ANULACAO PARCIAL"), 200) + QStringLiteral("000001"),
        QStringLiteral("11") + kChave10 + QStringLiteral("25032014") + QStringLiteral("001") +
            QStringLiteral("100000") + QStringLiteral("0000000300,00") + QStringLiteral("0000000100,00") +
            brancos(267) + QStringLiteral("000002"),
        // Commitment 15, the same day: number 2. 1.000,00 + 250,50 + 4,00 (31/03); those of 01/04 and
        // 02/04 are not, nor is its annulment of 01/04.
        QStringLiteral("10") + kChave15 + QStringLiteral("25032014") + QStringLiteral("002") +
            QStringLiteral("05032014") + QStringLiteral("0000001254,50") + QStringLiteral("0000000050,00") +
            kConstrutora + QStringLiteral("2") + QStringLiteral("11444777000161") +
            texto(QStringLiteral("ANULACAO DA OBRA"), 200) + QStringLiteral("000003"),
        QStringLiteral("11") + kChave15 + QStringLiteral("25032014") + QStringLiteral("002") +
            QStringLiteral("100000") + QStringLiteral("0000001000,00") + QStringLiteral("0000000050,00") +
            brancos(267) + QStringLiteral("000004"),
        QStringLiteral("12") + kChave15 + QStringLiteral("25032014") + QStringLiteral("002") +
            QStringLiteral("05") + QStringLiteral("0012") + QStringLiteral("2013") +
            QStringLiteral("0000000050,00") + brancos(276) + QStringLiteral("000005"),
        // Commitment 17 on the month's last day: number 1 (another day).
        QStringLiteral("10") + kChave17 + QStringLiteral("31032014") + QStringLiteral("001") +
            QStringLiteral("12032014") + QStringLiteral("0000000080,00") + QStringLiteral("0000000002,00") +
            texto(QStringLiteral("MARIA DE SOUZA"), 50) + QStringLiteral("1") +
            QStringLiteral("00011144477735") + texto(QStringLiteral("ANULACAO NO ULTIMO DIA"), 200) +
            QStringLiteral("000006"),
        QStringLiteral("11") + kChave17 + QStringLiteral("31032014") + QStringLiteral("001") +
            QStringLiteral("100000") + QStringLiteral("0000000080,00") + QStringLiteral("0000000002,00") +
            brancos(267) + QStringLiteral("000007"),
        // Commitment 19 annulled on the month's first day, the day it was made: the description is
        // the commitment's own (the first row of that number, creditor, day and ficha), cut to its
        // first 200 characters.
        QStringLiteral("10") + kChave19 + QStringLiteral("01032014") + QStringLiteral("001") +
            QStringLiteral("01032014") + QStringLiteral("0000000123,45") + QStringLiteral("0000000005,00") +
            QStringLiteral("COOPERATIVA DOS PRODUTORES RURAIS DE VILA DEMO S/A") + QStringLiteral("2") +
            QStringLiteral("11222333000181") +
            QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE E DE LIMPEZA PARA AS ESCOLAS MUNICIPAIS "
                           "DA ZONA RURAL, CONFORME PEDIDO DA SECRETARIA DE EDUCACAO, COM ENTREGA "
                           "PARCELADA AO LONGO DO EXERCICIO E PAGAMENTO APOS AS EN") +
            QStringLiteral("000008"),
        QStringLiteral("11") + kChave19 + QStringLiteral("01032014") + QStringLiteral("001") +
            QStringLiteral("100000") + QStringLiteral("0000000123,45") + QStringLiteral("0000000005,00") +
            brancos(267) + QStringLiteral("000009"),
        // Commitment 16 on 28/03: number 1 again. The description is that of the first row with the
        // annulment's number, creditor, date and ficha: the reinforcement of the same day.
        QStringLiteral("10") + kChave16 + QStringLiteral("28032014") + QStringLiteral("001") +
            QStringLiteral("10032014") + QStringLiteral("0000000530,00") + QStringLiteral("0000000020,00") +
            texto(QStringLiteral("MARIA DE SOUZA"), 50) + QStringLiteral("1") +
            QStringLiteral("00011144477735") + texto(QStringLiteral("REFORCO DE SERVICOS"), 200) +
            QStringLiteral("000010"),
        QStringLiteral("11") + kChave16 + QStringLiteral("28032014") + QStringLiteral("001") +
            QStringLiteral("102001") + QStringLiteral("0000000500,00") + QStringLiteral("0000000020,00") +
            brancos(267) + QStringLiteral("000011"),
        QStringLiteral("99") + brancos(341) + QStringLiteral("000012")};
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "linha " << i + 1;
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|Código Função|O código 99 de Função não existe na tabela oficial do TCE||10"),
            QStringLiteral("ERRO|Código Sub Função|O código 999 de Sub Função não existe na tabela oficial "
                           "do TCE||10")}));
}

TEST_F(AnlTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_ANL(run());
    EXPECT_EQ(registros().Obter_Chave_Arquivo(902),
              (QStringLiteral("05") + QStringLiteral("10") + kChave15).leftJustified(152, u' '));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(900), QStringLiteral("00"));
}

// January (February has the annulment of 28/02).
TEST_F(AnlTest, MesSemAnulacoes) {
    mes(1);
    ANEXO_II_ANL(run());
    EXPECT_EQ(linhas(QStringLiteral("ANL")),
              QStringList{QStringLiteral("99") + brancos(341) + QStringLiteral("000001")});
    EXPECT_TRUE(achados().isEmpty());
}

TEST_F(AnlTest, ArquivoDesmarcadoNaoEGerado) {
    for (FileItem& item : ctx().files)
        item.ticked = item.text.left(3) != u"ANL";
    ANEXO_II_ANL(run());
    EXPECT_FALSE(QFile::exists(ctx().pathTXT + QStringLiteral("ANL0314.TXT")));
    EXPECT_TRUE(avulsa->observer.rows.isEmpty());
}

// Fichas of the same classification share their place in the file: their annulments go together,
// by the number of the commitment annulled (ficha 5 differs from ficha 1 only in its source).
class AnlOrdemTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() {
        abreBase(QStringLiteral("budget/empenhos.sql"));
        db->run(QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
            "PROJATIV, "
            "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO) "
            "VALUES (5, 1, '02', '02', '01', '04', '122', '0002', '2002', '3', '3', '90', '39', '00', 'N', "
            "'1', "
            "'01', '000');\n"
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, REFORCO, PRODU, PKEMPA) "
            "VALUES (721, 12, 5, 10, '2014-02-12', 50.00, 'N', 'LIMPEZA', NULL);\n"
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, REFORCO, PRODU, PKEMPA) "
            "VALUES (731, 12, 5, 10, '2014-03-26', -5.00, 'N', 'ANULACAO DA LIMPEZA', 721);\n"));
    }
};

TEST_F(AnlOrdemTest, FichasDeMesmaClassificacaoJuntas) {
    ANEXO_II_ANL(run());
    const QStringList lines = linhas(QStringLiteral("ANL"));
    EXPECT_EQ(larguraErrada(lines, 349), QStringList());
    QStringList chaves;
    for (const QString& l : lines)
        if (l.startsWith(u"10"))
            chaves << l.mid(2, 42);
    const QString classificacao1 = kChave10.left(25);
    // Numbered by day as written: 26/03 comes between the two of 25/03, which are then both 001.
    EXPECT_EQ(
        chaves,
        (QStringList{kChave10 + QStringLiteral("25032014001"),
                     classificacao1 + QStringLiteral("000012") + QStringLiteral("26032014001"),
                     kChave15 + QStringLiteral("25032014001"), kChave17 + QStringLiteral("31032014001"),
                     kChave19 + QStringLiteral("01032014001"), kChave16 + QStringLiteral("28032014001")}));
    const QString descricao = texto(QStringLiteral("ANULACAO DA LIMPEZA"), 200);
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) {
        return l.startsWith(QStringLiteral("10") + classificacao1 + QStringLiteral("000012")) &&
               l.contains(descricao);
    }));
}

}  // namespace
