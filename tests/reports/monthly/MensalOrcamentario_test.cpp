// The monthly budget annexes of "Balancetes Mensais" (III to VIII and the local revenue table) on the
// March fixture reports/mensal_orcamentario.sql: the printed lines, groups and totals of each report,
// an extra-budgetary ficha with a revenue code left out of the revenue tables, the vínculo, a group
// print, an empty month, the chooser's rows and one PDF read back with pdftotext.
#include "../AnexoTestSupport.h"

#include "platform/report/TextDump.h"
#include "platform/report/ui/PreviewWindow.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/monthly/Mensal_Anexo_III.h"
#include "reports/monthly/Mensal_Anexo_IV.h"
#include "reports/monthly/Mensal_Anexo_Rendas_Locais.h"
#include "reports/monthly/Mensal_Anexo_V.h"
#include "reports/monthly/Mensal_Anexo_VI.h"
#include "reports/monthly/Mensal_Anexo_VII.h"
#include "reports/monthly/Mensal_Anexo_VIII.h"

#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Builds a QStringList by decoding each literal as UTF-8, so expected texts with accents such as Ç
// or Ê compare equal to the QStrings the reports print; an empty initializer list gives an empty
// list.
QStringList lista(std::initializer_list<const char*> textos) {
    QStringList out;
    for (const char* t : textos)
        out << QString::fromUtf8(t);
    return out;
}

// One TestDatabase is shared by the whole suite, and every test prints through imprime or um.
// Those helpers fill and read the inherited documentos list, so each test sees the same fixture
// rows, and a test that changed them would affect the tests after it.
class MensalOrcamentario : public ReportsTest {
  protected:
    // Runs once for the suite rather than once per test; base.sql is loaded before
    // mensal_orcamentario.sql, which adds the March data on top of it.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/mensal_orcamentario.sql"));
    }

    // A context that only selects the month; grupo1 starts from it for March.
    static ContextoImpressao contexto(int mes) { return contextoDoMes(mes); }
    // Selects one entity by code, defaulting to month 3 because the fixture data is for March.
    static ContextoImpressao entidade(const QString& codigo, int mes = 3) {
        return contextoDoMes(mes, kEntidade, codigo);
    }
    // Switches the March context to a group print: RgEntidade becomes kGrupo, CodEMPRESAS carries
    // the entity list as the literal text "(1,2) ", and NomeGrupo is the name that group prints
    // later show in TipoRelatorio.
    static ContextoImpressao grupo1() {
        ContextoImpressao c = contexto(3);
        c.RgEntidade = kGrupo;
        c.EdtGrupo = QStringLiteral("1");
        c.CodEMPRESAS = QStringLiteral("(1,2) ");
        c.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
        return c;
    }
    // Copies the given context and sets both vínculo fields, so a test can compare the same entity
    // printed with and without them.
    static ContextoImpressao vinculo(const ContextoImpressao& base) {
        ContextoImpressao c = base;
        c.EdVingrupo = QStringLiteral("002");
        c.EdVinCodigo = QStringLiteral("010");
        return c;
    }

    // Prints one report for the month in Tag; the previews it opened.
    template <class T>
    std::vector<report::Document> imprime(const ContextoImpressao& c, int mes = 3) {
        // Before every print, registers for the context's entity a callback that always returns
        // false.
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        // documentos collects the previews opened while printing; clearing it first makes the
        // returned vector hold only this print's documents.
        documentos.clear();
        // The report is built on the stack with a null parent and is destroyed when imprime
        // returns; only the collected documents outlive it.
        T relatorio(*servicos, c, nullptr);
        // Tag carries the month the report prints; for example, 6 gives the heading "MÊS/ANO:
        // JUNHO DE 2014" in the empty-month test.
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
        return documentos;
    }
    template <class T>
    report::Document um(const ContextoImpressao& c, int mes = 3) {
        const std::vector<report::Document> docs = imprime<T>(c, mes);
        // EXPECT rather than ASSERT, so when no preview opened the helper returns an empty
        // Document and the caller's checks fail instead of reading past the end.
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? report::Document() : docs.front();
    }
};

// Checks Anexo III for entity 0001 in March: its title, page setup, detail lines, level headers
// with their sums and the six grand totals.
TEST_F(MensalOrcamentario, AnexoIIIHidesZeroLinesAndKeepsTheirHeaders) {
    const report::Document doc = um<TFrmMen_Anexo_III>(entidade(QStringLiteral("0001")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              lista({"TCE MS - ANEXO III - COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA"}));
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), lista({"MÊS/ANO:  MARÇO DE 2014"}));
    EXPECT_EQ(doc.pages.front().setup.paper, report::Paper::Letter);
    EXPECT_EQ(doc.pages.front().setup.orientation, report::Orientation::Portrait);
    // ISSQN (1113.05) has no amount: no detail line, its level headers print with zero sums.
    EXPECT_EQ(textos(doc, QStringLiteral("N7")), lista({"1112.02.00.00", "1120.01.00.00", "1721.01.02.00"}));
    // One ficha per printed detail line, in the same order as the N7 codes.
    EXPECT_EQ(textos(doc, QStringLiteral("FICHA")), lista({"00301", "00302", "00303"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppCodGrupo5")),
              lista({"1112.02.00.00", "1113.05.00.00", "1120.01.00.00", "1721.01.00.00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeGrupo4")),
              lista({"IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA", "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO",
                     "TAXAS", "TRANSFERÊNCIAS DA UNIÃO"}));
    // The level-4 budgeted sums follow ppCodGrupo5's order; ISSQN's header shows 0,00 because no
    // line under it carries an amount.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma4ORCADA_ATUAL")),
              lista({"10.000,00", "0,00", "2.000,00", "50.000,00"}));
    // Sums ahead on the level-2 headers: tax revenue, then transfers.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCodGrupo2")), lista({"1100.00.00.00", "1700.00.00.00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma2MES")), lista({"5.050,50", "4.200,00"}));
    // Only the tax group collected above its budget, 300,00; the transfers show 0,00.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma2DIF_MAIS")), lista({"300,00", "0,00"}));
    // The detail of IPTU: 1.500,00 before March, 2.750,50 in it; the April entry left out.
    EXPECT_EQ(textos(doc, QStringLiteral("ANTERIOR")).value(0), QStringLiteral("1.500,00"));
    EXPECT_EQ(textos(doc, QStringLiteral("MES")).value(0), QStringLiteral("2.750,50"));
    // Traced for IPTU: the budget is 10.000,00 and the amount collected so far is 1.500,00 +
    // 2.750,50 = 4.250,50, so the shortfall is 10.000,00 − 4.250,50 = 5.749,50.
    EXPECT_EQ(textos(doc, QStringLiteral("DIF_MENOS")).value(0), QStringLiteral("5.749,50"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloTotal")), lista({"TOTAL GERAL"}));
    const QStringList totais =
        textos(doc, QStringLiteral("ppTotal")) + textos(doc, QStringLiteral("ppTotal2")) +
        textos(doc, QStringLiteral("ppTotal3")) + textos(doc, QStringLiteral("ppTotal4")) +
        textos(doc, QStringLiteral("ppTotal5")) + textos(doc, QStringLiteral("ppTotal6"));
    // The totals are budget, before the month, in the month, to date, above budget and below
    // budget. For example 62.000,00 = 10.000 + 0 + 2.000 + 50.000, 14.750,50 = 5.500,00 +
    // 9.250,50, and 47.549,50 = 62.000,00 − 14.750,50 + 300,00, because the excess of 300,00 is
    // counted in the above-budget column instead of lowering the shortfall.
    EXPECT_EQ(totais, lista({"62.000,00", "5.500,00", "9.250,50", "14.750,50", "300,00", "47.549,50"}));
    // A single-entity print leaves TipoRelatorio blank; the group print at the end fills it with
    // the group's name.
    EXPECT_TRUE(textos(doc, QStringLiteral("TipoRelatorio")).join(QString()).isEmpty());
}

TEST_F(MensalOrcamentario, LocalRevenueSkipsTheLevel4HeaderEqualToLevel3) {
    const report::Document doc = um<TFrmMen_Anexo_rendas_Locais>(entidade(QStringLiteral("1")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")), lista({"TCE MS - QUADRO DE RENDAS LOCAIS"}));
    // The transfers (1721) are no local revenue; ISSQN has no line but its headers.
    EXPECT_EQ(textos(doc, QStringLiteral("N7")), lista({"1112.02.00.00", "1120.01.00.00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppCodGrupo3")), lista({"1110.00.00.00", "1120.00.00.00"}));
    // 1120.00.00.00 is both level 3 and level 4: its level-4 header does not print.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCodGrupo4")), lista({"1112.00.00.00", "1113.00.00.00"}));
    // This report prints no ficha numbers.
    EXPECT_TRUE(textos(doc, QStringLiteral("FICHA")).isEmpty());
    // 12.000,00 = 10.000,00 + 2.000,00, the Anexo III budgets of 1112 and 1120, because ISSQN's
    // budget is 0,00 and the transfers are left out.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), lista({"12.000,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal4")), lista({"6.550,50"}));
}

// Both revenue reports are printed and checked against the same rule.
TEST_F(MensalOrcamentario, TheRevenueTablesLeaveOutAnExtraBudgetFichaWithARevenueCode) {
    // Ficha 307, the ISS withheld (extra-budgetary, coded 1113.05.00.00), collected 450,00 in March:
    // no ISSQN line, and the month's total is that of the budget fichas.
    const struct {
        const char* nome;
        report::Document doc;
        QStringList rubricas;
        const char* mes;
    } casos[] = {
        {"III", um<TFrmMen_Anexo_III>(entidade(QStringLiteral("1"))),
         lista({"1112.02.00.00", "1120.01.00.00", "1721.01.02.00"}), "9.250,50"},
        {"rendas locais", um<TFrmMen_Anexo_rendas_Locais>(entidade(QStringLiteral("1"))),
         lista({"1112.02.00.00", "1120.01.00.00"}), "5.050,50"},
    };
    // SCOPED_TRACE adds the case's label to any failure inside the loop, so a mismatch shows which
    // report it came from.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(textos(caso.doc, QStringLiteral("N7")), caso.rubricas);
        EXPECT_EQ(textos(caso.doc, QStringLiteral("ppTotal3")), lista({caso.mes}));
    }
}

// Checks Anexo IV for entity 1: the budget lines, the change columns, the programme and unit
// headers, the footers and the grand totals.
TEST_F(MensalOrcamentario, AnexoIVAuthorisedAgainstRealised) {
    const report::Document doc = um<TFrmMen_Anexo_IV>(entidade(QStringLiteral("1")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              lista({"TCE MS - ANEXO IV - COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA"}));
    EXPECT_EQ(textos(doc, QStringLiteral("CATEC")), lista({"4.4.90.51.00", "3.3.90.30.00", "3.3.90.39.00"}));
    // The school's line has no allocation: its change is a special credit.
    EXPECT_EQ(textos(doc, QStringLiteral("ORCAMENTARIO")), lista({"0,00", "11.400,00", "6.600,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("CRED_ESP")), lista({"25.000,00", "0,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("MES")), lista({"20.000,00", "800,00", "1.500,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("REALIZADA")), lista({"20.000,00", "2.300,00", "1.500,00"}));
    // Each difference is the authorised total minus the amount realised: 25.000,00 − 20.000,00 =
    // 5.000,00, 11.400,00 − 2.300,00 = 9.100,00, and 6.600,00 − 1.500,00 = 5.100,00.
    EXPECT_EQ(textos(doc, QStringLiteral("DIFERENCA")), lista({"5.000,00", "9.100,00", "5.100,00"}));
    // Programme headers: the action's name, or the project's when the action part is 0000.
    EXPECT_EQ(textos(doc, QStringLiteral("ppVariable1")),
              lista({"ESCOLA DO BAIRRO NORTE", "MANUTENÇÃO DO ENSINO", "MANUTENÇÃO DA SAÚDE"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeGrupo3")),
              lista({"DEPARTAMENTO DE ENSINO", "FUNDO MUNICIPAL DE SAÚDE"}));
    // Footers: the power's "Total Orgão", the unit's "Total Local"; the organ's stays hidden.
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotGrupo1")), lista({"Total Orgão"}));
    // The organ-level footer prints no label at all.
    EXPECT_TRUE(textos(doc, QStringLiteral("ppRotGrupo2")).isEmpty());
    // 36.400,00 = 25.000,00 + 11.400,00, the two education lines; health's unit total is its
    // single line.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma3TOTAL")), lista({"36.400,00", "6.600,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma4DIFERENCA")), lista({"5.000,00", "9.100,00", "5.100,00"}));
    // 23.800,00 = 20.000,00 + 2.300,00 + 1.500,00, everything realised under the power.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma1REALIZADA")), lista({"23.800,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloTotal")), lista({"Total Orçamentário"}));
    const QStringList totais =
        textos(doc, QStringLiteral("ppTotal")) + textos(doc, QStringLiteral("ppTotal2")) +
        textos(doc, QStringLiteral("ppTotal3")) + textos(doc, QStringLiteral("ppTotal4")) +
        textos(doc, QStringLiteral("ppTotal5")) + textos(doc, QStringLiteral("ppTotal6"));
    // The grand totals are 18.000,00 = 11.400 + 6.600 budgeted, 25.000,00 special, 43.000,00
    // authorised, 22.300,00 = 20.000 + 800 + 1.500 in the month, 23.800,00 realised, and 19.200,00
    // = 43.000,00 − 23.800,00 left.
    EXPECT_EQ(totais, lista({"18.000,00", "25.000,00", "43.000,00", "22.300,00", "23.800,00", "19.200,00"}));
}

TEST_F(MensalOrcamentario, AnexoIVWithAVinculoShowsNoAuthorisationForLinesOutsideIt) {
    const report::Document doc = um<TFrmMen_Anexo_IV>(vinculo(entidade(QStringLiteral("1"))));
    // The school's line carries the vínculo; the health line only one commitment of it.
    EXPECT_EQ(textos(doc, QStringLiteral("CATEC")), lista({"4.4.90.51.00", "3.3.90.39.00"}));
    // The health line keeps no authorised total under the vínculo; only its commitment is counted.
    EXPECT_EQ(textos(doc, QStringLiteral("TOTAL")), lista({"25.000,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ORCAMENTARIO")), lista({"0,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("REALIZADA")), lista({"20.000,00", "1.500,00"}));
    // With nothing authorised, the difference goes negative: 0,00 − 1.500,00.
    EXPECT_EQ(textos(doc, QStringLiteral("DIFERENCA")), lista({"5.000,00", "-1.500,00"}));
    // 3.500,00 = 5.000,00 + (−1.500,00); negative differences reduce the total.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal6")), lista({"3.500,00"}));
}

TEST_F(MensalOrcamentario, AnexoVCommitmentsOfTheMonth) {
    // Each case pairs a context with the commitment numbers and the total expected for it.
    const struct {
        const char* nome;
        ContextoImpressao contexto;
        QStringList empenhos;
        QString total;
    } casos[] = {
        {"entidade", entidade(QStringLiteral("1")), lista({"11", "12", "5", "13"}),
         QStringLiteral("23.299,99")},
        {"vinculo", vinculo(entidade(QStringLiteral("1"))), lista({"12", "13"}), QStringLiteral("21.500,00")},
        {"grupo", grupo1(), lista({"11", "12", "5", "13", "20"}), QStringLiteral("23.899,99")},
    };
    // The vínculo keeps commitments 12 and 13. The group adds commitment 20, and its total rises
    // by 23.899,99 − 23.299,99 = 600,00.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const report::Document doc = um<TFrmMen_Anexo_V>(caso.contexto);
        EXPECT_EQ(textos(doc, QStringLiteral("NEMPG")), caso.empenhos);
        EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{caso.total});
    }
    // Printed again for entity 1 to check single fields: the first date and the second creditor.
    const report::Document doc = um<TFrmMen_Anexo_V>(entidade(QStringLiteral("1")));
    EXPECT_EQ(textos(doc, QStringLiteral("DATAE")).value(0), QStringLiteral("03/03/2014"));
    EXPECT_EQ(textos(doc, QStringLiteral("NOME")).value(1), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloTotal")), lista({"Total de Empenhos Emitidos"}));
    // Rows alternate, the first white.
    const QVector<Colocado> quadros = colocados(doc, QStringLiteral("ppQuadro"));
    // One frame per row, four rows for the four commitments.
    ASSERT_EQ(quadros.size(), 4);
    EXPECT_EQ(quadros[0].fundo, QColor(Qt::white));
    // The second row uses the money-green shade, so the fill switches on each row.
    EXPECT_EQ(quadros[1].fundo, corMoneyGreen());
}

// Runs both answers to the question asked while printing Anexo VI.
TEST_F(MensalOrcamentario, AnexoVIAsksForTheExtraBudgetPayments) {
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        // Records every message box shown while it is in scope, so each loop pass counts only its
        // own question.
        ui::MessageBox::Recorder caixas;
        // Answers the next box in advance, so printing does not wait for a user.
        ui::MessageBox::setNextAnswer(sim ? QMessageBox::Yes : QMessageBox::No);
        const std::vector<report::Document> docs = imprime<TFrmMen_Anexo_VI>(entidade(QStringLiteral("1")));
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Imprimir também os pagamentos extra?"));
        // No is the default button, so accepting the box as it stands skips the extra list.
        EXPECT_EQ(caixas.boxes()[0].box.defaultButton, QMessageBox::No);
        // Only Yes opens a second preview with the extra-budget payments.
        ASSERT_EQ(docs.size(), sim ? 2u : 1u);
        const report::Document& orc = docs[0];
        EXPECT_EQ(textos(orc, QStringLiteral("ppTitulo1")),
                  lista({"TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS PAGOS POR SECRETARIA"}));
        EXPECT_EQ(textos(orc, QStringLiteral("NEMPG")), lista({"10", "11"}));
        EXPECT_EQ(textos(orc, QStringLiteral("DTPAG")), lista({"05/03/2014", "25/03/2014"}));
        EXPECT_EQ(textos(orc, QStringLiteral("NOME_1")),
                  lista({"PAPELARIA CENTRAL LTDA", "PAPELARIA CENTRAL LTDA"}));
        EXPECT_EQ(textos(orc, QStringLiteral("ppRotGrupo1")), lista({"Total PODER EXECUTIVO"}));
        // 1.700,00 is the sum of the two payments listed, 10 and 11.
        EXPECT_EQ(textos(orc, QStringLiteral("ppTotal")), lista({"1.700,00"}));
        // With No there is no second document to check.
        if (!sim)
            continue;
        const report::Document& extra = docs[1];
        EXPECT_EQ(textos(extra, QStringLiteral("ppTitulo1")),
                  lista({"TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS EXTRA ORÇAMENTÁRIOS PAGOS NO MÊS"}));
        EXPECT_EQ(textos(extra, QStringLiteral("NEMPG")), lista({"30"}));
        EXPECT_EQ(textos(extra, QStringLiteral("NOME")), lista({"DEPARTAMENTO DE ENSINO"}));
        EXPECT_EQ(textos(extra, QStringLiteral("ppRotGrupo1")), lista({"Total DEPARTAMENTO DE ENSINO"}));
        EXPECT_EQ(textos(extra, QStringLiteral("ppTotal")), lista({"250,00"}));
    }
}

TEST_F(MensalOrcamentario, AnexoVIIGroupsTheYearsCommitmentsByMonth) {
    const report::Document doc = um<TFrmMen_Anexo_VII>(entidade(QStringLiteral("1")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              lista({"RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE 2014"}));
    EXPECT_EQ(doc.pages.front().setup.paper, report::Paper::Letter);
    EXPECT_EQ(doc.pages.front().setup.orientation, report::Orientation::Landscape);
    // Month headers print only for months that have lines: January and March.
    EXPECT_EQ(textos(doc, QStringLiteral("ppVariable1")), lista({"JANEIRO", "MARÇO"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppVariable2")),
              lista({"TOTAL A SEREM PAGOS EM JANEIRO:", "TOTAL A SEREM PAGOS EM MARÇO:"}));
    // The paid February commitment and April's are not listed.
    EXPECT_EQ(textos(doc, QStringLiteral("NEMPG")), lista({"5", "11", "12", "13"}));
    // Only commitment 5 has a processed amount.
    EXPECT_EQ(textos(doc, QStringLiteral("PROCESSADO")), lista({"300,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma1NPROCESSADO")), lista({"0,00", "21.800,00"}));
    // 22.100,00 = 300,00 processed + 21.800,00 not processed.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal3")), lista({"22.100,00"}));
    EXPECT_EQ(TFrmMen_Anexo_VII::nomeMes(12), QStringLiteral("DEZEMBRO"));
    // A month out of the range 1 to 12 gives an empty name.
    EXPECT_TRUE(TFrmMen_Anexo_VII::nomeMes(13).isEmpty());
}

// The preview's and the PDF's title carry the year, as the page's title does (not the designed
// "...NO ANO DE:").
TEST_F(MensalOrcamentario, AnexoVIIPreviewAndPdfTitlesCarryTheYear) {
    // The same Anexo VII print as above, this time checked through its preview and its PDF.
    const report::Document doc = um<TFrmMen_Anexo_VII>(entidade(QStringLiteral("1")));
    const QString titulo =
        QStringLiteral("TCE MS - ANEXO VII - RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE 2014");
    EXPECT_EQ(doc.title, titulo);
    // opcoes holds the preview options recorded while printing; without them there is nothing to
    // build a preview from.
    ASSERT_FALSE(opcoes.empty());
    report::PreviewOptions o = opcoes.front();
    // A preview that is not maximised is enough here to check its title and export.
    o.maximised = false;
    report::PreviewWindow preview(doc, o);
    preview.show();
    EXPECT_EQ(preview.windowTitle(), titulo);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo7.pdf"));
    // Answers the save dialog in advance, so exportPdf writes to the temporary directory without
    // waiting for input.
    ui::FileDialog::setNextFileName(pdf);
    ASSERT_TRUE(preview.exportPdf());
    // executa runs the command and returns its output; if it is empty, the tool is absent or
    // failed, and the test stops.
    const QString info = executa(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_FALSE(info.isEmpty());
    QString tituloPdf;
    // Finds the "Title:" line and drops those six characters, so the rest trimmed is the PDF's
    // title.
    for (const QString& linha : info.split(u'\n'))
        if (linha.startsWith(QStringLiteral("Title:")))
            tituloPdf = linha.mid(6).trimmed();
    EXPECT_EQ(tituloPdf, titulo) << info.toStdString();
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE 2014")));
    // The colon form must not appear anywhere in the exported text.
    EXPECT_FALSE(texto.contains(QStringLiteral("NO ANO DE:")));
}

// Checks Anexo VIII for entity 1: each change's decree, date and columns, its unit, the totals and
// the legend.
TEST_F(MensalOrcamentario, AnexoVIIIListsEveryChangeByDateDecreeAndFicha) {
    const report::Document doc = um<TFrmMen_Anexo_VIII>(entidade(QStringLiteral("1")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              lista({"TCE MS - ANEXO VIII - RELAÇÃO DAS ALTERAÇÕES ORÇAMENTÁRIAS"}));
    // The reduction with resource code 5 is left out; the two equal changes of decree 16 both print.
    EXPECT_EQ(textos(doc, QStringLiteral("DECRETO")), lista({"15", "15", "17", "16", "16"}));
    EXPECT_EQ(textos(doc, QStringLiteral("DTLAN")),
              lista({"10/03/2014", "10/03/2014", "12/03/2014", "20/03/2014", "20/03/2014"}));
    EXPECT_EQ(textos(doc, QStringLiteral("CANCELAMENTO")), lista({"500,00", "0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("SUPLEMENTACAO")),
              lista({"0,00", "2.000,00", "0,00", "300,00", "300,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ESPECIAL")), lista({"0,00", "0,00", "25.000,00", "0,00", "0,00"}));
    // IE is printed as a plain number for each change.
    EXPECT_EQ(textos(doc, QStringLiteral("IE")), lista({"0", "3", "4", "2", "2"}));
    EXPECT_EQ(textos(doc, QStringLiteral("UNIDADE")).value(3), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), lista({"500,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal2")), lista({"25.000,00"}));
    // The supplementations add to 2.600,00 = 2.000,00 + 300,00 + 300,00, both equal changes of
    // decree 16 included.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal3")), lista({"2.600,00"}));
    // The legend prints exactly the text that TFrmMen_Anexo_VIII::legenda() returns.
    EXPECT_EQ(textos(doc, QStringLiteral("ppLegenda")), QStringList{TFrmMen_Anexo_VIII::legenda()});
}

// Prints Anexo III, VI and VIII for group 1 and checks that each covers only the group's entities
// and names the group.
TEST_F(MensalOrcamentario, AGroupPrintCoversOnlyTheGroupAndNamesIt) {
    const ContextoImpressao g = grupo1();
    const report::Document iii = um<TFrmMen_Anexo_III>(g);
    // The institute's IPTU line (entity 2345) is not the group's; the chamber's fines are.
    EXPECT_EQ(textos(iii, QStringLiteral("N7")),
              lista({"1112.02.00.00", "1120.01.00.00", "1721.01.02.00", "1911.01.00.00"}));
    // The extra 1911.01.00.00 line raises the budget from 62.000,00 to 62.500,00.
    EXPECT_EQ(textos(iii, QStringLiteral("ppTotal")), lista({"62.500,00"}));
    EXPECT_EQ(textos(iii, QStringLiteral("TipoRelatorio")), lista({"PODERES EXECUTIVO E LEGISLATIVO"}));

    // No answer is preset, so the question is left to its default, and only the first document is
    // checked.
    ui::MessageBox::Recorder caixas;
    const report::Document vi = imprime<TFrmMen_Anexo_VI>(g).front();
    EXPECT_EQ(textos(vi, QStringLiteral("ppRotGrupo1")),
              lista({"Total PODER EXECUTIVO", "Total PODER LEGISLATIVO"}));
    // Each power gets its own footer; the legislative side adds 600,00 to the executive's
    // 1.700,00.
    EXPECT_EQ(textos(vi, QStringLiteral("ppTotal")), lista({"2.300,00"}));

    const report::Document viii = um<TFrmMen_Anexo_VIII>(g);
    // Decree 19 is the only change added by the group.
    EXPECT_EQ(textos(viii, QStringLiteral("DECRETO")), lista({"15", "15", "17", "19", "16", "16"}));
    EXPECT_EQ(textos(viii, QStringLiteral("TipoRelatorio")), lista({"PODERES EXECUTIVO E LEGISLATIVO"}));
}

TEST_F(MensalOrcamentario, AnEmptyMonthPrintsTheBlankReport) {
    // The health fund (3) has no line at all.
    const ContextoImpressao c = entidade(QStringLiteral("3"), 6);
    // Absorbs the question Anexo VI asks while printing.
    ui::MessageBox::Recorder caixas;
    const std::vector<std::vector<report::Document>> todos{imprime<TFrmMen_Anexo_III>(c, 6),
                                                           imprime<TFrmMen_Anexo_IV>(c, 6),
                                                           imprime<TFrmMen_Anexo_V>(c, 6),
                                                           imprime<TFrmMen_Anexo_VI>(c, 6),
                                                           imprime<TFrmMen_Anexo_VII>(c, 6),
                                                           imprime<TFrmMen_Anexo_VIII>(c, 6),
                                                           imprime<TFrmMen_Anexo_rendas_Locais>(c, 6)};
    for (const auto& docs : todos) {
        // Even with no data, every report must open exactly one preview.
        ASSERT_EQ(docs.size(), 1u);
        const report::Document& doc = docs.front();
        // The blank report is a single page, with the June heading and a zero total.
        EXPECT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), lista({"MÊS/ANO:  JUNHO DE 2014"}));
        // On failure, dumpText prints the whole document to help find the mismatch.
        EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), lista({"0,00"}))
            << report::dumpText(doc).toStdString();
    }
}

// Prints each of the chooser's seven monthly rows through its factory and checks its caption and
// its March heading.
TEST_F(MensalOrcamentario, TheChooserRowsPrintWithTheMonth) {
    const char* const captions[] = {"ANEXO III - Comparativo da Receita Orçada com a Arrecadada",
                                    "ANEXO IV - Comparativo da Despesa Autorizada com a Realizada",
                                    "ANEXO V - Relação de Empenhos Emitidos",
                                    "ANEXO VI - Relação dos Empenhos Pagos",
                                    "ANEXO VII - Relação dos Empenhos a Pagar no Ano",
                                    "ANEXO VIII - Alterações Orçamentárias",
                                    "QUADRO - Rendas Locais"};
    const ContextoImpressao c = entidade(QStringLiteral("1"));
    servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
    ui::MessageBox::Recorder caixas;
    for (int i = 0; i < 7; ++i) {
        // These rows start at index 2 of the chooser's list, in the same order as the captions.
        const LinhaAnexo& linha = linhasBalancetes().at(i + 2);
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(linha.caption, QString::fromUtf8(captions[i]));
        ASSERT_EQ(linha.acao, AcaoLinha::Relatorio);
        // Each of these rows has its tag flag set.
        EXPECT_TRUE(linha.tag);
        documentos.clear();
        // The row's factory builds the report from the services, the context and a null parent;
        // unique_ptr owns the result.
        std::unique_ptr<RelatorioAnexo> r = linha.fabrica(*servicos, c, nullptr);
        // The month is set on Tag, as imprime does, before printing.
        r->Tag = 3;
        r->SpeedButton1Click();
        ASSERT_EQ(documentos.size(), 1u);
        EXPECT_EQ(textos(documentos.front(), QStringLiteral("Periodo")), lista({"MÊS/ANO:  MARÇO DE 2014"}));
    }
}

// Exports the Anexo VIII preview to PDF and reads its text back with pdftotext.
TEST_F(MensalOrcamentario, ThePdfReadBack) {
    const report::Document doc = um<TFrmMen_Anexo_VIII>(entidade(QStringLiteral("1")));
    QTemporaryDir dir;
    report::PreviewOptions o = opcoes.front();
    o.maximised = false;
    report::PreviewWindow preview(doc, o);
    preview.show();
    const QString pdf = dir.filePath(QStringLiteral("anexo8.pdf"));
    ui::FileDialog::setNextFileName(pdf);
    // A false return ends the test, since there would be no file to read.
    ASSERT_TRUE(preview.exportPdf());
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(texto.isEmpty());
    // Checks the title, a total and the legend in the extracted text.
    EXPECT_TRUE(texto.contains(QStringLiteral("TCE MS - ANEXO VIII - RELAÇÃO DAS ALTERAÇÕES ORÇAMENTÁRIAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("25.000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Código Recursos: 1-Anulação")));
}

}  // namespace
