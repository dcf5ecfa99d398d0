// The journal-link table: the criteria of the writers matched on the month's journal rows (typed
// values, liquidation keys as a whole), the first link of an entry, "00" for an entry without one,
// and CHAVE_LNC.XML.
#include "../ArquivosDeTeste.h"
#include "../QtPrinters.h"
#include "../checks/ChecksFixture.h"
#include "generator/registries/Registros.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

class ChaveLncTest : public MunicipioTest {
  protected:
    static void SetUpTestSuite() { abreBase({QStringLiteral("checks/diario.sql")}); }
    void SetUp() override {
        MunicipioTest::SetUp();
        avulsa->ctx().options.gerarPlanoConta = true;
        registros.startGeneration(run());
        registros.loadJournal(run());
    }
    // Writes one line in a new file of `code` (REC, EMP, LQD...).
    void linha(const QString& code, const QString& texto) {
        if (run().hasOpenFile())
            run().Fechar_Arquivo();
        ASSERT_TRUE(arquivos.abreComLinha(run(), code, texto));
    }
    // The journal rows linked, in order, among 1..17.
    QList<int> ligadas() {
        QList<int> rows;
        for (int s = 1; s <= 17; ++s)
            if (registros.Obter_Chave_Arquivo(s) != u"00")
                rows << s;
        return rows;
    }

    Registros registros;
    ArquivosDeTeste arquivos;
};

QString chave152(const QString& text) {
    return text.leftJustified(152, u' ');
}

TEST(ChaveContem, ChaveInteira) {
    struct Caso {
        const char* chave;
        const char* parte;
        bool contem;
    };
    const Caso casos[] = {{"12.1", "12.1", true},       {"12.10", "12.1", false},
                          {"112.1", "12.1", false},     {"2014/12.1.0", "12.1", true},
                          {"12.10;12.1", "12.1", true}, {"12.1", "12.10", false},
                          {"", "12.1", false},          {"12.1", "", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(chaveContem(QString::fromLatin1(c.chave), QString::fromLatin1(c.parte)), c.contem)
            << c.chave << " / " << c.parte;
}

// A pile read back whole: its pieces in the temporary file (some after one another, some between
// another pile's) and the records still in its buffer, in the order put; the buffer given is reused
// for a smaller pile.
TEST(PilhasEmDisco, PilhaLidaInteira) {
    PilhasEmDisco pilhas(2);
    QByteArray esperado[2];
    const auto poe = [&](int pilha, int n) {
        const QByteArray registro = QByteArray::number(n).rightJustified(1000, '.');
        pilhas.pilha(pilha).append(registro);
        pilhas.guardou(pilha);
        esperado[pilha].append(registro);
    };
    for (int n = 0; n < 300; ++n)
        poe(0, n);
    for (int n = 0; n < 400; ++n)
        poe(n % 3 == 0 ? 1 : 0, 1000 + n);
    ASSERT_GT(esperado[0].size(), 4 * PilhasEmDisco::kPedaco);
    ASSERT_GT(esperado[1].size(), PilhasEmDisco::kPedaco);
    EXPECT_EQ(pilhas.registros(0), 566);
    EXPECT_EQ(pilhas.registros(1), 134);

    QByteArray bytes;
    pilhas.leTudo(0, bytes);
    EXPECT_EQ(bytes, esperado[0]);
    pilhas.leTudo(1, bytes);
    EXPECT_EQ(bytes, esperado[1]);
    pilhas.esquece(1);
    pilhas.leTudo(1, bytes);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(ChaveLncTest, ReceitaLigaCadaLancamentoAoRegistro) {
    linha(QStringLiteral("REC"), QStringLiteral("10010111120200 DESCRICAO DA RUBRICA"));
    registros.GravaLNC(run(), CriterioLnc::receita(10), QStringLiteral("01"), 15);
    // Both entries of revenue 10 of the month; not those of entity 2, of April or of 2013.
    EXPECT_EQ(ligadas(), (QList<int>{1, 2}));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(1), chave152(QStringLiteral("0110010111120200 ")));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(1).size(), 152);
}

// A journal row never linked answers "00"; one linked twice answers its first link.
TEST_F(ChaveLncTest, SemVinculoEPrimeiroVinculo) {
    EXPECT_EQ(registros.Obter_Chave_Arquivo(3), QStringLiteral("00"));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(999), QStringLiteral("00"));
    linha(QStringLiteral("AOC"), QStringLiteral("1001010002041220002PRIMEIRA"));
    registros.GravaLNC(run(), CriterioLnc::alteracaoOrcamentaria(QStringLiteral("5")), QStringLiteral("03"),
                       19);
    linha(QStringLiteral("AOC"), QStringLiteral("1001010002041220002SEGUNDA"));
    registros.GravaLNC(run(), CriterioLnc::alteracaoOrcamentaria(5), QStringLiteral("03"), 19);
    EXPECT_EQ(registros.Obter_Chave_Arquivo(3), chave152(QStringLiteral("031001010002041220002")));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(QStringLiteral("3")),
              chave152(QStringLiteral("031001010002041220002")));
    // The text value "5" and the integer 5 are the same entry: two links.
    EXPECT_EQ(registros.chaveLnc().CdsChaveLnc().recordCount(), 2);
}

struct CasoCriterio {
    const char* nome;
    CriterioLnc criterio;
    QList<int> ligadas;
};

// Another reader of the month's read: it keeps the Sequencia of the rows without key it is given.
class SemChave : public LeitorDoDiario {
  public:
    explicit SemChave(QList<int>& lidas) : m_lidas(lidas) {}
    QString colunas() const override { return QStringLiteral("C.SEQUENCIA, C.CHAVE"); }
    QString condicao() const override { return QStringLiteral("C.CHAVE IS NULL"); }
    void comeca(karvo::db::Transaction& /*tx*/) override {}
    void linha(const karvo::db::Statement& q, int primeira) override {
        if (q.isNull(primeira + 1))
            m_lidas << q.value(primeira).toInt();
    }

  private:
    QList<int>& m_lidas;
};

TEST_F(ChaveLncTest, CriteriosDosArquivos) {
    const CasoCriterio casos[] = {
        {"EMP", CriterioLnc::empenho(12), {4}},
        {"ANL de outro empenho", CriterioLnc::empenho(13), {}},
        // 12.10 and 112.1 are other keys; 3.R.099 is not a liquidation event.
        {"LQD", CriterioLnc::liquidacao(12, 1), {5, 8}},
        {"LQD 12.10", CriterioLnc::liquidacao(12, 10), {6}},
        {"ALQ", CriterioLnc::anulacaoLiquidacao(12, 2), {16}},
        {"OPS", CriterioLnc::ordemPagamento(QStringLiteral("7")), {10}},
        {"TRB", CriterioLnc::transferencia(QStringLiteral("1111-1")), {11}},
        {"TRB outra conta", CriterioLnc::transferencia(QStringLiteral("1111")), {}},
    };
    // The same links whether the month's read also feeds another reader or not.
    for (const bool outroLeitor : {false, true}) {
        for (const CasoCriterio& c : casos) {
            registros.startGeneration(run());
            registros.loadJournal(run());
            QList<int> semChave;
            registros.chaveLnc().juntaLeitor(outroLeitor ? std::make_unique<SemChave>(semChave) : nullptr);
            linha(QStringLiteral("EMP"), QStringLiteral("10LINHA"));
            registros.GravaLNC(run(), c.criterio, QStringLiteral("04"), 7);
            EXPECT_EQ(ligadas(), c.ligadas) << c.nome << " " << outroLeitor;
            if (!outroLeitor)
                continue;
            // Its rows of the month in the table's order, 12 among them though no link takes it.
            EXPECT_EQ(semChave, (QList<int>{1, 2, 3, 10, 11, 12})) << c.nome;
            EXPECT_TRUE(registros.chaveLnc().leitorAlimentado() != nullptr) << c.nome;
        }
    }
}

// The other reader is handed back only once the month's read has fed it.
TEST_F(ChaveLncTest, LeitorSoDepoisDaLeituraDoMes) {
    QList<int> semChave;
    registros.chaveLnc().juntaLeitor(std::make_unique<SemChave>(semChave));
    EXPECT_TRUE(registros.chaveLnc().leitorAlimentado() == nullptr);
    // Taken back unfed, it is not fed by a later read.
    linha(QStringLiteral("REC"), QStringLiteral("10RECEITA"));
    registros.GravaLNC(run(), CriterioLnc::receita(10), QStringLiteral("01"), 9);
    EXPECT_EQ(semChave, QList<int>());
    EXPECT_EQ(ligadas(), (QList<int>{1, 2}));
}

// The criteria are matched when a link is first asked for; a field registered after that reads the
// month again, and the other reader is not fed twice.
TEST_F(ChaveLncTest, CampoDepoisDaLeituraDoMes) {
    QList<int> semChave;
    registros.chaveLnc().juntaLeitor(std::make_unique<SemChave>(semChave));
    linha(QStringLiteral("REC"), QStringLiteral("10RECEITA"));
    registros.GravaLNC(run(), CriterioLnc::receita(10), QStringLiteral("01"), 9);
    EXPECT_EQ(semChave, QList<int>());  // nothing read yet
    EXPECT_EQ(ligadas(), (QList<int>{1, 2}));
    registros.GravaLNC(run(), CriterioLnc::ordemPagamento(7), QStringLiteral("10"), 9);
    registros.GravaLNC(run(), CriterioLnc::empenho(12), QStringLiteral("04"), 9);
    EXPECT_EQ(ligadas(), (QList<int>{1, 2, 4, 10}));
    EXPECT_EQ(semChave, (QList<int>{1, 2, 3, 10, 11, 12}));
    EXPECT_TRUE(registros.chaveLnc().leitorAlimentado() != nullptr);
    // In the order registered: the order's link before the commitment's.
    karvo::dataset::DataSet& tabela = registros.chaveLnc().CdsChaveLnc();
    QList<int> ordem;
    for (tabela.first(); !tabela.eof(); tabela.next())
        ordem << tabela.asInt(QStringLiteral("Sequencia"));
    EXPECT_EQ(ordem, (QList<int>{1, 2, 10, 4}));
}

// The writers ask field after field; a field asked for again, or with a null value (the rows whose
// field is null), finds its rows as the first time.
TEST_F(ChaveLncTest, CampoAposCampoEValorNulo) {
    linha(QStringLiteral("REC"), QStringLiteral("10RECEITA"));
    registros.GravaLNC(run(), CriterioLnc::receita(10), QStringLiteral("01"), 9);
    registros.GravaLNC(run(), CriterioLnc::empenho(12), QStringLiteral("04"), 9);
    EXPECT_EQ(ligadas(), (QList<int>{1, 2, 4}));
    // Every row of the month without an amendment, then amendment 5.
    registros.GravaLNC(run(), CriterioLnc::alteracaoOrcamentaria(QVariant()), QStringLiteral("03"), 9);
    EXPECT_EQ(ligadas(), (QList<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17}));
    registros.GravaLNC(run(), CriterioLnc::alteracaoOrcamentaria(5), QStringLiteral("03"), 9);
    registros.GravaLNC(run(), CriterioLnc::receita(10), QStringLiteral("01"), 9);
    EXPECT_EQ(ligadas(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17}));
    // Revenue 10 twice, commitment 12 once, 13 rows without amendment, amendment 5 once.
    EXPECT_EQ(registros.chaveLnc().vinculos(), 2 + 1 + 13 + 1 + 2);
    EXPECT_EQ(registros.Obter_Chave_Arquivo(1), chave152(QStringLiteral("0110RECEITA")));
    EXPECT_EQ(registros.Obter_Chave_Arquivo(5), chave152(QStringLiteral("0310RECEITA")));
}

TEST_F(ChaveLncTest, SemDiarioNadaELigado) {
    registros.startGeneration(run());  // the plan-of-accounts option unticked: no journal loaded
    linha(QStringLiteral("OPS"), QStringLiteral("10ORDEM"));
    registros.GravaLNC(run(), CriterioLnc::ordemPagamento(7), QStringLiteral("10"), 60);
    EXPECT_EQ(ligadas(), QList<int>());
    // And a new generation forgets the links of the last one.
    registros.loadJournal(run());
    registros.GravaLNC(run(), CriterioLnc::ordemPagamento(7), QStringLiteral("10"), 60);
    EXPECT_EQ(ligadas(), QList<int>{10});
    registros.startGeneration(run());
    EXPECT_EQ(ligadas(), QList<int>());
}

TEST_F(ChaveLncTest, ArquivoChaveLnc) {
    linha(QStringLiteral("OPS"), QStringLiteral("10ORDEM DE PAGAMENTO"));
    registros.GravaLNC(run(), CriterioLnc::ordemPagamento(7), QStringLiteral("10"), 60);
    ASSERT_TRUE(registros.SalvarChaveLnc(run()));
    karvo::dataset::DataSet back;
    back.loadFromFile(QDir(pastas.programa()).filePath(QStringLiteral("CHAVE_LNC.XML")));
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.field(QStringLiteral("ChaveArquivo")).type, karvo::dataset::FieldType::FixedString);
    EXPECT_EQ(back.field(QStringLiteral("ChaveArquivo")).size, 152);
    back.first();
    EXPECT_EQ(back.asInt(QStringLiteral("Sequencia")), 10);
    EXPECT_EQ(back.asString(QStringLiteral("ChaveArquivo")).trimmed(),
              QStringLiteral("1010ORDEM DE PAGAMENTO"));

    // A program folder that refuses the file: the user is told, the run goes on.
    RunEnvironment env = ambiente(db->connection(), pastas);
    env.programFolder = pastas.programa() + QStringLiteral("/nao/existe");
    GenerationLog log;
    GenerationRun outro(env, avulsa->observer, avulsa->hooks(), log);
    EXPECT_FALSE(registros.SalvarChaveLnc(outro));
    ASSERT_FALSE(avulsa->observer.messages.isEmpty());
    EXPECT_EQ(avulsa->observer.messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(avulsa->observer.messages.last().text.startsWith(
        QStringLiteral("Não foi possível gravar o arquivo CHAVE_LNC.XML na pasta do programa")));
}

// The defaults of the hooks keep no registry: every entry answers "00".
TEST(RegistriesPadrao, SemRegistros) {
    Registries nada;
    EXPECT_EQ(nada.Obter_Chave_Arquivo(1), QStringLiteral("00"));
    EXPECT_EQ(nada.CdsFR(), nullptr);
}

}  // namespace
