// The minimum applications in health, education and FUNDEB of March 2014: the procedures' groups and
// lines as printed, the "%" only on the percentage line, the FUNDEF and FUNDEB titles by year, the
// consolidated header whatever the chooser holds, and the rows reached from the chooser's list.
#include "../AnalisesTestSupport.h"

#include "reports/chooser/CatalogoAnexos.h"
#include "reports/monthly/Mensal_Ensino_212.h"
#include "reports/monthly/Mensal_Ensino_Fundef.h"
#include "reports/monthly/Mensal_Saude_I.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

using Aplicacoes = AnalisesTest;

const QStringList kGrupo{"NGRUPO", "DADOS"};
const QStringList kDetalhe{"CODIGO", "NOME", "ATUAL", "PPerce"};
const QString kConsolidado = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL");

// The kGrupo band yields the three group headings, each paired with its column caption, and the
// kDetalhe band yields the two tax revenues, the health expense and the percentage. The last group
// caption carries the minimum as "15.00%", with a point, while the detail value uses a comma.
TEST_F(Aplicacoes, HealthPrintsRevenueBaseExpenseAndPercentage) {
    const report::Document doc = imprime<TFrmMen_Saude_I>(contexto(3), 3);
    EXPECT_EQ(textos(doc, "ppTitulo"), QStringList{"TCE MS - APLICAÇÃO NA SAÚDE - E.C. 29"});
    EXPECT_EQ(textos(doc, "Periodo"), QStringList{"MÊS/ANO:  MARÇO DE 2014"});
    EXPECT_EQ(textos(doc, "ppNomeEntidade"), QStringList{kConsolidado});
    // Revenue base January to March: 300,00 + 100,00; function 10 liquidated 60,00: 15%.
    EXPECT_EQ(linhasDe(doc, kGrupo),
              (QStringList{"RECEITAS DE IMPOSTOS E TRANSFERÊNCIAS | RECEITA ARRECADADA",
                           "DESPESAS COM AÇÕES E SERVIÇOS DE SAÚDE | DESPESA LIQUIDADA",
                           "PERCENTUAL DE APLICAÇÃO | MÍNIMO 15.00%"}));
    // The percentage row is 60,00 over the 400,00 base, which gives the 15,00 printed. Its code
    // field begins with three spaces, and that prefix is part of the expected text.
    EXPECT_EQ(linhasDe(doc, kDetalhe),
              (QStringList{"1112.02.00.00 | IMPOSTO PREDIAL E TERRITORIAL URBANO | 300,00",
                           "1112.04.00.00 | IMPOSTO SOBRE A RENDA | 100,00",
                           "10.301.0001.2001 | MATERIAL DE CONSUMO | 60,00",
                           "   5 | PERCENTUAL APLICADO | 15,00"}));
    // The health report leaves PPerce empty on every row, so its percentage line has three parts.
    // Only the FUNDEB test below finds a "%" there.
    EXPECT_TRUE(textos(doc, "PPerce").isEmpty());
}

TEST_F(Aplicacoes, EducationSumsFunctionTwelve) {
    // The two revenue rows (300,00 and 100,00) come first and mid(2) below skips them. The
    // percentage is (200,00 + 30,00) / 400,00, which is 57,50.
    const report::Document doc = imprime<TFrm_Ensino_212>(contexto(3), 3);
    EXPECT_EQ(textos(doc, "ppTitulo"), QStringList{"TCE MS - APLICAÇÃO NO ENSINO - Art. 212 C.F."});
    // 200,00 paid without liquidation in February and 30,00 liquidated in March, over 400,00.
    EXPECT_EQ(linhasDe(doc, kDetalhe).mid(2),
              (QStringList{"12.361.0002.2002 | OUTROS SERVIÇOS DE TERCEIROS - PJ | 200,00",
                           "12.361.0002.2004 | MATERIAL DE CONSUMO | 30,00",
                           "   5 | PERCENTUAL APLICADO | 57,50"}));
}

TEST_F(Aplicacoes, FundebShowsThePercentSignOnlyOnThePercentageLine) {
    // The FUNDEB base is the 500,00 transfer alone: 30,00 / 500,00 gives the 6,00 printed.
    const report::Document doc = imprime<TFrm_Ensino_FUNDEF>(contexto(3), 3);
    EXPECT_EQ(textos(doc, "ppTitulo"),
              QStringList{"TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEB - Lei 11.494/07"});
    // These two captions are checked as printed, so a change of wording in the layout breaks the
    // test.
    EXPECT_EQ(textos(doc, "ppLabelValor"), QStringList{"VALOR R$"});
    EXPECT_EQ(textos(doc, "ppLabelLiquidada"), QStringList{"Liquidada"});
    EXPECT_EQ(linhasDe(doc, kDetalhe), (QStringList{"1724.01.00.00 | TRANSFERÊNCIAS DO FUNDEB | 500,00",
                                                    "12.361.0002.2004 | MATERIAL DE CONSUMO | 30,00",
                                                    "   5 | PERCENTUAL APLICADO | 6,00 | %"}));
    // The sign is a text of its own in the PPerce field, present once in the whole document, on
    // the percentage row only.
    EXPECT_EQ(textos(doc, "PPerce"), QStringList{"%"});
}

TEST_F(Aplicacoes, FundefTitleUpTo2006FundebFrom2007) {
    // tituloDoAno is static and chooses by year alone: 2006 and earlier give the FUNDEF law, 2007
    // gives FUNDEB.
    EXPECT_EQ(TFrm_Ensino_FUNDEF::tituloDoAno(2006),
              QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEF - Lei 9424/96"));
    EXPECT_EQ(TFrm_Ensino_FUNDEF::tituloDoAno(2007),
              QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEB - Lei 11.494/07"));
    // dm->ExercicioAtual is set before each constructor, and titulo() then follows that year. This
    // changes the shared dm value, which stays "2007" when the test ends.
    dm->ExercicioAtual = QStringLiteral("2006");
    TFrm_Ensino_FUNDEF de2006(*servicos, contexto(3), nullptr);
    EXPECT_EQ(de2006.titulo(), QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEF - Lei 9424/96"));
    dm->ExercicioAtual = QStringLiteral("2007");
    TFrm_Ensino_FUNDEF de2007(*servicos, contexto(3), nullptr);
    EXPECT_EQ(de2007.titulo(),
              QStringLiteral("TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEB - Lei 11.494/07"));
    // A percentage line is recognised from either argument: an empty code with a name that starts
    // "   5", or a code of "   5" with an empty name. "5" and "  5", without the three-space
    // prefix, are not recognised.
    EXPECT_TRUE(TFrm_Ensino_FUNDEF::linhaPercentual(QString(), QStringLiteral("   5 PERCENTUAL")));
    EXPECT_TRUE(TFrm_Ensino_FUNDEF::linhaPercentual(QStringLiteral("   5"), QString()));
    EXPECT_FALSE(TFrm_Ensino_FUNDEF::linhaPercentual(QStringLiteral("5"), QStringLiteral("  5")));
}

TEST_F(Aplicacoes, AnEntityOrVinculoOnTheChooserPrintsTheSameConsolidatedReport) {
    // The consolidated rows are the baseline. The context below chooses entity 2 and vínculo group
    // 002, yet must print exactly these rows.
    const QStringList todos = linhasDe(imprime<TFrmMen_Saude_I>(contexto(3), 3), kDetalhe);
    ContextoImpressao umaEntidade = entidade(3, 2);
    umaEntidade.EdVingrupo = QStringLiteral("002");
    const report::Document doc = imprime<TFrmMen_Saude_I>(umaEntidade, 3);
    EXPECT_EQ(linhasDe(doc, kDetalhe), todos);
    EXPECT_EQ(textos(doc, "ppNomeEntidade"), QStringList{kConsolidado});
    // TipoRelatorio prints nothing here, so the narrowed context adds no group name either.
    EXPECT_TRUE(textos(doc, "TipoRelatorio").join(QString()).isEmpty());
}

TEST_F(Aplicacoes, TheProcedureGetsTheMonthsBounds) {
    // The month is given both in the context and in Tag. The procedure receives 1 February to 28
    // February, since 2014 is not a leap year.
    TFrm_Ensino_212 relatorio(*servicos, contexto(2), nullptr);
    relatorio.Tag = 2;
    relatorio.SpeedButton1Click();
    EXPECT_EQ(relatorio.inicio(), QDate(2014, 2, 1));
    EXPECT_EQ(relatorio.fim(), QDate(2014, 2, 28));
    // February: 200,00 of base, the payment of 10/02.
    ASSERT_EQ(documentos.size(), 1u);
    // February's base is 200,00 and the payment is 200,00, so 200,00 / 200,00 prints 100,00.
    EXPECT_EQ(linhasDe(documentos.front(), kDetalhe),
              (QStringList{"1112.02.00.00 | IMPOSTO PREDIAL E TERRITORIAL URBANO | 200,00",
                           "12.361.0002.2002 | OUTROS SERVIÇOS DE TERCEIROS - PJ | 200,00",
                           "   5 | PERCENTUAL APLICADO | 100,00"}));
}

TEST_F(Aplicacoes, TheChoosersRowsPrintTheAnalyses) {
    // The catalog rows are reached by position. The indices below must stay in step with the order
    // of linhasBalancetes.
    const QList<LinhaAnexo>& linhas = linhasBalancetes();
    const struct {
        int linha;
        const char* titulo;
    } casos[] = {{10, "TCE MS - APLICAÇÃO NA SAÚDE - E.C. 29"},
                 {11, "TCE MS - APLICAÇÃO NO ENSINO - Art. 212 C.F."},
                 {12, "TCE MS - DEMONSTRATIVO DA APLICAÇÃO DO FUNDEB - Lei 11.494/07"},
                 {15, "TCE MS - DESPESA POR ELEMENTO CONSOLIDADO"},
                 {16, "TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO"}};
    for (const auto& caso : casos) {
        const LinhaAnexo& linha = linhas.at(caso.linha);
        // Each row must open a window. The caption is streamed into the failure message so that a
        // wrong index is easy to see.
        ASSERT_EQ(linha.acao, AcaoLinha::Janela) << linha.caption.toStdString();
        documentos.clear();
        // The call passes services, context, month 3, a null parent and an empty callback. Exactly
        // one previewed document must follow.
        linha.janela(*servicos, contexto(3), 3, nullptr, {});
        ASSERT_EQ(documentos.size(), 1u) << caso.titulo;
        EXPECT_EQ(textos(documentos.front(), "ppTitulo"), QStringList{QString::fromUtf8(caso.titulo)});
    }
    // The average asks for its kind first: "&Despesa".
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    documentos.clear();
    // Row 14 is the annual average. The Yes queued above answers its kind question, which selects
    // the expense, so the title is read from ppTitulo1.
    linhas.at(14).janela(*servicos, contexto(3), 3, nullptr, {});
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(textos(documentos.front(), "ppTitulo1"),
              QStringList{
                  "TCE MS - BALANCETE ANALÍTICO DA DESPESA - Média Anual dos Valores Empenhados até o Mês"});
}

}  // namespace
