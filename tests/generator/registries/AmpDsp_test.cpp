// The plan-action registry: AMP_DSP.XML rebuilt by AMP, the action keys compared as typed values,
// and the integrity finding of a budget that differs from the plan, with its amount picture.
#include "../ArquivosDeTeste.h"
#include "../QtPrinters.h"
#include "../checks/ChecksFixture.h"
#include "generator/registries/Registros.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::Decimal;

namespace {

// The action of ficha 1 of the fixture: programme 0002, organ 1, function 04, sub-function 122,
// project/activity 2002, budget 150.000,00.
ChaveAcao administracao() {
    return {QStringLiteral("0002"), QStringLiteral("1"), QStringLiteral("1"),  QStringLiteral("04"),
            QStringLiteral("122"),  QStringLiteral("2"), QStringLiteral("002")};
}

class AmpDspTest : public MunicipioTest {
  protected:
    void SetUp() override {
        MunicipioTest::SetUp();
        RunContext& c = avulsa->ctx();
        c.kind = RunKind::Planning;
        c.mes.clear();
        c.mesAno.clear();
        c.files = fileList(RunKind::Planning, true);
        c.pathTXT = pastas.saida() + QStringLiteral("/PPA_LDO_LOA/");
        QDir().mkpath(c.pathTXT);
        registros.startGeneration(run());
    }
    QString arquivo() const { return QDir(pastas.dados()).filePath(QStringLiteral("AMP_DSP.XML")); }
    // AMP writes its actions.
    void amp(const QList<AcaoAmp>& acoes) {
        ASSERT_TRUE(arquivos.abre(run(), QStringLiteral("AMP")));
        registros.IniciarAMP_DSP(run());
        for (const AcaoAmp& a : acoes)
            registros.GravarAMP_DSP(run(), a);
        registros.SalvarAMP_DSP(run());
        run().Fechar_Arquivo();
        ASSERT_TRUE(arquivos.abre(run(), QStringLiteral("DSP")));
    }

    Registros registros;
    ArquivosDeTeste arquivos;
};

// DSP in a run without AMP accepts every action.
TEST_F(AmpDspTest, SemAmpTudoEAceito) {
    ChaveAcao qualquer = administracao();
    qualquer.programa = QStringLiteral("9999");
    EXPECT_TRUE(registros.AMP_VERIFICA_CHAVES(run(), qualquer));
    EXPECT_TRUE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), qualquer, QStringLiteral("1")));
    EXPECT_TRUE(avulsa->log().isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(AmpDspTest, RegistroReconstruidoPeloAmp) {
    QFile velho(arquivo());
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("<DATAPACKET>de uma geração anterior</DATAPACKET>");
    velho.close();
    amp({{administracao(),
          {valor("150000.00"), valor("160000.00"), valor("170000.00"), valor("180000.50")}}});
    karvo::dataset::DataSet back;
    back.loadFromFile(arquivo());
    ASSERT_EQ(back.recordCount(), 1);
    back.first();
    EXPECT_EQ(back.asString(QStringLiteral("CODPROGRAMA")), QStringLiteral("0002"));
    EXPECT_EQ(back.asString(QStringLiteral("NROPROJATIV")), QStringLiteral("002"));
    EXPECT_EQ(back.asDecimal(QStringLiteral("RECURSO4")), valor("180000.50"));
    // A later run clears what AMP did: DSP accepts everything again.
    registros.startGeneration(run());
    ChaveAcao outra = administracao();
    outra.funcao = QStringLiteral("10");
    EXPECT_TRUE(registros.AMP_VERIFICA_CHAVES(run(), outra));
}

TEST_F(AmpDspTest, ChavesDaAcao) {
    amp({{administracao(), {valor("150000.00"), {}, {}, {}}}});
    EXPECT_TRUE(registros.AMP_VERIFICA_CHAVES(run(), administracao()));
    ChaveAcao comBrancos = administracao();
    comBrancos.programa = QStringLiteral(" 0002 ");
    EXPECT_TRUE(registros.AMP_VERIFICA_CHAVES(run(), comBrancos));
    struct Caso {
        const char* nome;
        QString ChaveAcao::*campo;
        const char* valor;
    };
    const Caso casos[] = {
        {"programa", &ChaveAcao::programa, "0003"},  {"órgão", &ChaveAcao::orgao, "2"},
        {"unidade", &ChaveAcao::unidade, "2"},       {"função", &ChaveAcao::funcao, "10"},
        {"subfunção", &ChaveAcao::subfuncao, "123"}, {"natureza", &ChaveAcao::natureza, "1"},
        {"projeto", &ChaveAcao::projAtiv, "003"},    {"texto", &ChaveAcao::programa, "0002' OR '1'='1"}};
    for (const Caso& c : casos) {
        ChaveAcao k = administracao();
        k.*c.campo = QString::fromUtf8(c.valor);
        EXPECT_FALSE(registros.AMP_VERIFICA_CHAVES(run(), k)) << c.nome;
        // An action not in the registry: false, and no message of its own.
        EXPECT_FALSE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), k, QStringLiteral("1"))) << c.nome;
    }
    EXPECT_TRUE(avulsa->log().isEmpty());
}

TEST_F(AmpDspTest, ValorDoAmpIgualAoOrcamento) {
    amp({{administracao(), {valor("150000.00"), valor("1.00"), {}, {}}}});
    EXPECT_TRUE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")));
    EXPECT_TRUE(avulsa->log().isEmpty());
}

TEST_F(AmpDspTest, MensagemDeIntegridadeComAMascaraDosValores) {
    amp({{administracao(), {valor("1234567.89"), valor("150000.00"), valor("-0.5"), valor("150000.00")}}});
    const auto mensagem = [](const char* ano, const char* amp) {
        return QStringLiteral(
                   "ERRO|Integridade entre os arquivos AMP e DSP|O somatório dos Recursos do DSP é diferente "
                   "dos Recursos do %1º ano no AMP. ENT: 1, PROGR: 0002, ORG/UNID: 1, FUNÇÃO: 04, "
                   "SUBFUNÇÃO: 122, NAT.AÇÃO: 2, PROJ.ATIV: 002. Valor AMP: %2 - Valor DSP: "
                   "150.000,00|Efetuar conferência no sistema entre Orçamento e PPA.|1")
            .arg(QString::fromLatin1(ano), QString::fromLatin1(amp));
    };
    EXPECT_FALSE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")));
    EXPECT_EQ(avulsa->achados(), QStringList{mensagem("1", "1.234.567,89")});
    // The exercise's year of the plan (the plan starts in 2014): 2015 is its 2nd year.
    avulsa->ctx().exerc = QStringLiteral("2015");
    EXPECT_TRUE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")));
    avulsa->ctx().exerc = QStringLiteral("2016");
    EXPECT_FALSE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")));
    // The plan's last year, 2017, is its 4th.
    avulsa->ctx().exerc = QStringLiteral("2017");
    EXPECT_TRUE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")));
    // A year outside the plan compares with 0: the year after its last, the year before its first
    // and a later one.
    for (const char* fora : {"2018", "2013", "2019"}) {
        avulsa->ctx().exerc = QString::fromLatin1(fora);
        EXPECT_FALSE(registros.AMP_VERIFICA_VALOR_RECURSO(run(), administracao(), QStringLiteral("1")))
            << fora;
    }
    // The same finding again is counted, not added: one entry for the three.
    EXPECT_EQ(avulsa->achados(),
              (QStringList{mensagem("1", "1.234.567,89"), mensagem("3", "-0,50"), mensagem("0", "0,00")}));
    EXPECT_EQ(avulsa->log().rows().first().tipoArquivo, QStringLiteral("DSP2014.TXT"));
}

}  // namespace
