// The SUBANEXO reports printed from the accounting data, laid out on the fixture month of March 2014
// (reports/anexos_contabeis.sql): each report's rows and totals, the empty month (blank report or
// refusal), the entity filters, the row shading, the per-entity pages of X, the spanning titles of
// XXVIII, the cards of I and one PDF read back with pdftotext.
#include "../AnexoTestSupport.h"

#include "platform/report/PdfExport.h"
#include "platform/report/TextDump.h"
#include "reports/annual/Prest_Anexo_I.h"
#include "reports/annual/Prest_Anexo_IX.h"
#include "reports/annual/Prest_Anexo_V.h"
#include "reports/annual/Prest_Anexo_VI.h"
#include "reports/annual/Prest_Anexo_X.h"
#include "reports/annual/Prest_Anexo_XIX.h"
#include "reports/annual/Prest_Anexo_XVI.h"
#include "reports/annual/Prest_Anexo_XVII.h"
#include "reports/annual/Prest_Anexo_XVIII.h"
#include "reports/annual/Prest_Anexo_XX.h"
#include "reports/annual/Prest_Anexo_XXI.h"
#include "reports/annual/Prest_Anexo_XXII.h"
#include "reports/annual/Prest_Anexo_XXVI.h"
#include "reports/annual/Prest_Anexo_XXVII.h"
#include "reports/annual/Prest_Anexo_XXVIII.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// The shade that alternate rows take. It is compared with the fill of every printed ppQuadro box.
const QColor kVerde(192, 220, 192);
const QColor kBranco(Qt::white);

// Runs after the base suite set-up, so reports/anexos_contabeis.sql is loaded on top of
// reports/base.sql and reports/mes_longo.sql.
class AnexosContabeis : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/anexos_contabeis.sql"));
    }

    // Every context signs on "31 de Marco de 2014", whatever month is printed. That is why the
    // blank-report checks expect this date even for February and January.
    ContextoImpressao contexto(const QString& textoMes, int rgEntidade = kConsolidado,
                               const QString& empresa = QString()) const {
        return contextoDoMes(textoMes, QStringLiteral("31 de Marco de 2014"), rgEntidade, empresa);
    }

    // Runs the print action as the chooser does; the previewed document, if any.
    std::optional<report::Document> imprime(const Fabrica& f, const ContextoImpressao& c,
                                            Instrucao* instrucao = nullptr) {
        // The signature check gets a callback that returns false for any pair of texts it passes.
        // Then the preview list is cleared, so only this print's previews are counted.
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        std::unique_ptr<RelatorioAnexo> r = f(*servicos, c);
        r->SpeedButton1Click();
        // Whether it previewed or refused, the window must end closed and its report dataset
        // inactive.
        EXPECT_TRUE(r->fechado());
        EXPECT_FALSE(r->CdsRelatorio().isActive());
        // When a pointer is given, it receives the last statement the report ran, which the
        // binding test reads.
        if (instrucao)
            *instrucao = r->ultimaInstrucao();
        // No preview means the report refused to print. Otherwise exactly one preview is expected,
        // and the first one is returned even when that check fails.
        if (documentos.empty())
            return std::nullopt;
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.front();
    }
};

// The month texts as the chooser lists them. For "03 - MARÇO", contextoDoMes takes MesATU "03",
// EdtMesIndex 2, and DataIni and DataFim as the first and last days of March 2014.
const QString kMarco = QStringLiteral("03 - MARÇO");
const QString kFevereiro = QStringLiteral("02 - FEVEREIRO");
// No contract is signed or amended in May.
const QString kMaio = QStringLiteral("05 - MAIO");

// A report's columns and totals for one print: element name -> printed texts in order.
struct Caso {
    // Used in SCOPED_TRACE, so a failing check names its report and filter.
    const char* nome;
    Fabrica fabrica;
    // kConsolidado or kEntidade. With kEntidade, empresa is the typed entity code; with
    // kConsolidado it is left empty.
    int rgEntidade;
    const char* empresa;
    // Only the elements listed here are checked. Each maps to its printed texts in page order.
    std::map<QString, QStringList> textos;
    // Reports without an order clause: compare the rows as sets.
    bool semOrdem = false;
};

TEST_F(AnexosContabeis, RowsAndTotalsOfMarch) {
    // The expected totals follow from the rows. For V: 300,30 + 50,05 = 350,35, and entity 1 keeps
    // only 300,30. For VI, each final balance is initial + retentions − payments (100 + 250 − 80 =
    // 270), and the totals are 100,00, 290,00, 80,00 and 310,00. For XXVIII, CONCILIADO is
    // DISPONIVEL + APLICACAO (0 + 8.000 = 8.000), so the totals are 1.249,50, 8.000,00 and
    // 8.749,50. IX's entity filter is typed "0002" and must select the same rows as entity 2 does
    // elsewhere: only the 80,00 commitment.
    const Caso casos[] = {
        {"V",
         fabrica<TFrmPrest_Anexo_V>(),
         kConsolidado,
         "",
         {{"DTLAN", {"05/03/2014", "12/03/2014"}},
          {"ENTIDADE", {"INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL", "CÂMARA MUNICIPAL DE SERRA AZUL"}},
          {"VALOR", {"300,30", "50,05"}},
          {"FINALIDADE", {"TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS", "TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS"}},
          {"FUNDAMENTO", {"APORTE MENSAL", "DEVOLUÇÃO DE SALDO"}},
          {"ppRotuloTotal", {"Total:"}},
          {"ppTotal", {"350,35"}}}},
        {"V entidade 1",
         fabrica<TFrmPrest_Anexo_V>(),
         kEntidade,
         "1",
         {{"VALOR", {"300,30"}}, {"ppTotal", {"300,30"}}}},
        {"VI",
         fabrica<TFrmPrest_Anexo_VI>(),
         kConsolidado,
         "",
         {{"IDENTIFICACAO", {"50 - INSS RETIDO", "51 - ISS RETIDO"}},
          {"SALDO_INICIAL", {"100,00", "0,00"}},
          {"RETENCOES", {"250,00", "40,00"}},
          {"RECOLHIMENTOS", {"80,00", "0,00"}},
          {"SALDO_FINAL", {"270,00", "40,00"}},
          {"ppTotal", {"100,00"}},
          {"ppTotal2", {"290,00"}},
          {"ppTotal3", {"80,00"}},
          {"ppTotal4", {"310,00"}}}},
        {"VI entidade 2",
         fabrica<TFrmPrest_Anexo_VI>(),
         kEntidade,
         "2",
         {{"SALDO_FINAL", {"40,00"}}, {"ppTotal4", {"40,00"}}}},
        {"IX",
         fabrica<TFrmPrest_Anexo_IX>(),
         kConsolidado,
         "",
         {{"NEMPG", {"000012", "000041"}},
          {"DATA_EMPENHO", {"10/03/2014", "03/03/2014"}},
          {"ELEMENTO_DESPESA", {"3.3.90.36", "3.3.90.30"}},
          {"VALOR", {"80,00", "120,35"}},
          {"DATA_RECEBIMENTO", {"15/03/2014", "04/03/2014"}},
          {"PRAZO", {"31.03.2014", "31.03.2014"}},
          {"ppTotal", {"200,35"}}}},
        {"IX entidade 2",
         fabrica<TFrmPrest_Anexo_IX>(),
         kEntidade,
         "0002",
         {{"VALOR", {"80,00"}}, {"ppTotal", {"80,00"}}}},
        {"XIX",
         fabrica<TFrmPrest_Anexo_XIX>(),
         kConsolidado,
         "",
         {{"TIPO", {"Aditamento n.º 01", "Aditamento n.º 02", "Aditamento n.º 01"}},
          {"CODIGO", {"CT-001/2014", "CT-002/2014", "CT-003/2014"}},
          {"VIGENCIA", {"10/01/2014 a 30/06/2015", "01/02/2014 a 31/12/2014", "05/03/2014 a 04/03/2015"}},
          {"VALOR", {"1.234,56", "0,01", "1.250,00"}},
          {"NEMPG", {"000077", "", "000078"}},
          {"ppTotal", {"2.484,57"}}},
         true},
        {"XIX entidade 2",
         fabrica<TFrmPrest_Anexo_XIX>(),
         kEntidade,
         "2",
         {{"CODIGO", {"CT-002/2014", "CT-003/2014"}}, {"ppTotal", {"1.250,01"}}},
         true},
        {"XX",
         fabrica<TFrmPrest_Anexo_XX>(),
         kConsolidado,
         "",
         {{"NUMCONV", {"000123", "A-7"}},
          {"CONVENENTE", {"FUNDO MUNICIPAL DE SAÚDE", "CÂMARA MUNICIPAL DE SERRA AZUL"}},
          {"CONCEDENTE", {"INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL", "FUNDO MUNICIPAL DE SAÚDE"}},
          {"VALOR", {"50.000,00", "1.000,50"}},
          {"VIGENCIA", {"08/03/2014", "20/03/2014"}},
          // Characters 5 to 24 of the accountability kind.
          {"PRAZO", {" 60 DIAS APÓS", " 30 DIAS"}},
          {"ppTotal", {"51.000,50"}}},
         true},
        {"XXI",
         fabrica<TFrmPrest_Anexo_XXI>(),
         kConsolidado,
         "",
         {{"NUMCONV", {"123", "A-7"}},
          {"IDENT", {"EDUCAÇÃO INFANTIL", "ADMINISTRAÇÃO"}},
          {"VIGENCIA", {"18/03/2014", "28/03/2014"}},
          {"VALOR", {"5.000,00", "250,25"}},
          {"NEMPG", {"000088", ""}},
          {"ppTotal", {"5.250,25"}}},
         true},
        {"XXII",
         fabrica<TFrmPrest_Anexo_XXII>(),
         kConsolidado,
         "",
         {{"ppTitulo3", {"RECEBIDAS E CONCEDIDAS"}},
          {"NUMCONV", {"123", "123", "A-7"}},
          {"DATAE", {"10/03/2014", "10/03/2014", "22/03/2014"}},
          {"VALOR_CONCEDIDO", {"1.000,00", "0,00", "0,00"}},
          {"VALOR_RECEBIDO", {"0,00", "400,00", "99,99"}},
          {"ppTotal", {"1.000,00"}},
          {"ppTotal2", {"499,99"}}}},
        {"XXII entidade 2",
         fabrica<TFrmPrest_Anexo_XXII>(),
         kEntidade,
         "2",
         {{"NUMCONV", {"A-7"}}, {"ppTotal", {"0,00"}}, {"ppTotal2", {"99,99"}}}},
        {"XXVI",
         fabrica<TFrmPrest_Anexo_XXVI>(),
         kConsolidado,
         "",
         {{"FORMA", {"COMPRA", "DOAÇÃO", "FAB. PRÓPRIA"}},
          {"REG", {"10/0001", "10/0002", "20/0004"}},
          {"CODLO", {"D02", "S01", "S01"}},
          {"VALOR_MOV", {"1.500,00", "3.200,50", "99,90"}},
          {"NEMPG_PAT", {"000005", "000033", "000034"}},
          {"NUMLIC_MOV", {"", "3", "9"}},
          {"ppRotuloTotal", {"Valor Total:"}},
          {"ppTotal", {"4.800,40"}}},
         true},
        {"XXVI entidade 1", fabrica<TFrmPrest_Anexo_XXVI>(), kEntidade, "1", {{"ppTotal", {"1.599,90"}}}},
        {"XXVII",
         fabrica<TFrmPrest_Anexo_XXVII>(),
         kConsolidado,
         "",
         {{"MOTIVO_BAIXA", {"FURTO", "INSERVÍVEL"}},
          {"REG", {"10/0001", "20/0003"}},
          {"VALOR_MOV", {"1.500,00", "80.000,00"}},
          {"ppTotal", {"81.500,00"}}},
         true},
        {"XXVIII",
         fabrica<TFrmPrest_Anexo_XXVIII>(),
         kConsolidado,
         "",
         {{"BANCO", {"001", "001", "104"}},
          {"AGENCIA", {"0001", "1234", "00000"}},
          {"CONTA", {"C3", "55555-5", "22222-2"}},
          {"DENOMINACAO", {"APLICAÇÃO", "CONVÊNIO", "FPM"}},
          {"DISPONIVEL", {"0,00", "500,00", "749,50"}},
          {"APLICACAO", {"8.000,00", "0,00", "0,00"}},
          {"CONCILIADO", {"8.000,00", "0,00", "749,50"}},
          {"ppRotuloTotal", {"Saldo Total:"}},
          {"ppTotal", {"1.249,50"}},
          {"ppTotal2", {"8.000,00"}},
          {"ppTotal3", {"8.749,50"}}}},
        {"XXVIII entidade 2",
         fabrica<TFrmPrest_Anexo_XXVIII>(),
         kEntidade,
         "2",
         {{"CONTA", {"C3"}}, {"ppTotal", {"0,00"}}, {"ppTotal2", {"8.000,00"}}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto doc =
            imprime(caso.fabrica, contexto(kMarco, caso.rgEntidade, QString::fromLatin1(caso.empresa)));
        ASSERT_TRUE(doc.has_value());
        EXPECT_TRUE(doc->hasData);
        for (const auto& [elemento, esperado] : caso.textos) {
            QStringList obtido = textos(*doc, elemento);
            QStringList quer = esperado;
            // For unordered reports, each column is sorted separately on both sides. Only each
            // column's contents are compared, not which values share a row.
            if (caso.semOrdem) {
                obtido.sort();
                quer.sort();
            }
            // On a mismatch, the whole text dump of the document is printed after the element
            // name.
            EXPECT_EQ(obtido, quer) << elemento.toStdString() << "\n" << report::dumpText(*doc).toStdString();
        }
    }
}

TEST_F(AnexosContabeis, AnEmptyMonthPrintsTheBlankReportOrIsRefused) {
    // The refusal text of X, with its "\r" breaks kept exactly as the box shows them.
    const QString semDiarias = QStringLiteral(
        "Relatório sem Informação!\r\rObs.: Para ter informações neste anexo é necessário ter Despesas com "
        "categoria \"3.3.90.14\", ter feito liquidação do empenho e ter informado os dados de diaria no "
        "MODULO "
        "VORNIS >> Grupo Despesa \r>> Opção Liquidação >> Botão \"Diárias\".");
    const QString semResponsaveis = QStringLiteral(
        "Relatório sem Informação!\r\rObs.: Para cadastrar registros clique no botão \"Digitação\", mais "
        "acima.");
    const struct {
        const char* nome;
        Fabrica fabrica;
        ContextoImpressao contexto;
        // For a blank report, the texts of ppTotal to ppTotal4 joined in that order, so a report
        // with one total lists one entry. An empty list together with a non-empty recusa marks a
        // refusal.
        QStringList totais;  // blank report: its totals; refused: empty
        QString recusa;
    } casos[] = {
        {"V", fabrica<TFrmPrest_Anexo_V>(), contexto(kFevereiro), {"0,00"}, {}},
        {"IX", fabrica<TFrmPrest_Anexo_IX>(), contexto(kFevereiro), {"0,00"}, {}},
        {"VI",
         fabrica<TFrmPrest_Anexo_VI>(),
         contexto(kFevereiro, kEntidade, "2345"),
         {"0,00", "0,00", "0,00", "0,00"},
         {}},
        {"XIX", fabrica<TFrmPrest_Anexo_XIX>(), contexto(kFevereiro), {"0,00"}, {}},
        {"XX", fabrica<TFrmPrest_Anexo_XX>(), contexto(kFevereiro), {"0,00"}, {}},
        {"XXI", fabrica<TFrmPrest_Anexo_XXI>(), contexto(kFevereiro), {"0,00"}, {}},
        {"XXII", fabrica<TFrmPrest_Anexo_XXII>(), contexto(kFevereiro), {"0,00", "0,00"}, {}},
        {"XXVI", fabrica<TFrmPrest_Anexo_XXVI>(), contexto(kFevereiro), {"0,00"}, {}},
        {"XXVII", fabrica<TFrmPrest_Anexo_XXVII>(), contexto(kFevereiro), {"0,00"}, {}},
        // Before any posting: every account that the reconciliation knows prints with its balances at 0.
        {"XXVIII",
         fabrica<TFrmPrest_Anexo_XXVIII>(),
         contexto(QStringLiteral("01 - JANEIRO"), kEntidade, "2"),
         {"0,00", "0,00", "0,00"},
         {}},
        {"X", fabrica<TFrmPrest_Anexo_X>(), contexto(kFevereiro), {}, semDiarias},
        {"I", fabrica<TFrmPrest_Anexo_I>(), contexto(kMarco, kEntidade, "2345"), {}, semResponsaveis},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new Recorder for each case, so boxes from earlier cases are not counted.
        ui::MessageBox::Recorder caixas;
        const auto doc = imprime(caso.fabrica, caso.contexto);
        // An empty recusa means the month must still preview, with zero totals, no message box and
        // the signature date.
        if (caso.recusa.isEmpty()) {
            ASSERT_TRUE(doc.has_value());
            EXPECT_TRUE(caixas.boxes().isEmpty());
            const QString nomes[] = {QStringLiteral("ppTotal"), QStringLiteral("ppTotal2"),
                                     QStringLiteral("ppTotal3"), QStringLiteral("ppTotal4")};
            QStringList totais;
            for (const QString& n : nomes)
                totais += textos(*doc, n);
            EXPECT_EQ(totais, caso.totais);
            EXPECT_EQ(textos(*doc, QStringLiteral("ppDataAssinatura")),
                      QStringList{QStringLiteral("31 de Marco de 2014")});
        } else {
            // A refused month previews nothing and raises exactly one Information box titled "Sem
            // Registros", carrying the case's own text.
            EXPECT_FALSE(doc.has_value());
            ASSERT_EQ(caixas.boxes().size(), 1);
            EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Sem Registros"));
            EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Information);
            EXPECT_EQ(caixas.boxes()[0].box.text, caso.recusa);
        }
    }
}

// Each ppQuadro is one row's shading box. Its fills, in page order, must match the case. The case
// name tells which shade the first row takes in that report.
TEST_F(AnexosContabeis, TheRowShadingStartsAsEachReportSays) {
    const struct {
        const char* nome;
        Fabrica fabrica;
        QList<QColor> cores;
    } casos[] = {
        {"V: money green at the start, rows white first", fabrica<TFrmPrest_Anexo_V>(), {kBranco, kVerde}},
        {"IX: white when there are rows", fabrica<TFrmPrest_Anexo_IX>(), {kVerde, kBranco}},
        {"XX: switches after the row", fabrica<TFrmPrest_Anexo_XX>(), {kVerde, kBranco}},
        {"XXI: money green when there are rows", fabrica<TFrmPrest_Anexo_XXI>(), {kBranco, kVerde}},
        {"XXII", fabrica<TFrmPrest_Anexo_XXII>(), {kBranco, kVerde, kBranco}},
        {"XXVIII", fabrica<TFrmPrest_Anexo_XXVIII>(), {kVerde, kBranco, kVerde}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto doc = imprime(caso.fabrica, contexto(kMarco));
        ASSERT_TRUE(doc.has_value());
        QList<QColor> cores;
        for (const Colocado& q : colocados(*doc, QStringLiteral("ppQuadro")))
            cores << q.fundo;
        EXPECT_EQ(cores, caso.cores);
    }
}

// X groups its allowances by entity, one page each, with its own ppValorTotal. Page 1 holds 300,00
// + 450,00 = 750,00 and page 2 holds 200,00. No grand total prints.
TEST_F(AnexosContabeis, AllowancesPrintOneEntityPerPageWithItsOwnTotal) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_X>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->pageCount(), 2) << report::dumpText(*doc).toStdString();
    const QVector<Colocado> nempg = colocados(*doc, QStringLiteral("NEMPG"));
    ASSERT_EQ(nempg.size(), 3);
    EXPECT_EQ(nempg[0].texto, QStringLiteral("000050"));
    EXPECT_EQ(nempg[0].pagina, 1);
    EXPECT_EQ(nempg[1].pagina, 1);
    EXPECT_EQ(nempg[2].texto, QStringLiteral("000007"));
    EXPECT_EQ(nempg[2].pagina, 2);
    const QVector<Colocado> totais = colocados(*doc, QStringLiteral("ppValorTotal"));
    ASSERT_EQ(totais.size(), 2);
    EXPECT_EQ(totais[0].texto, QStringLiteral("750,00"));
    EXPECT_EQ(totais[0].pagina, 1);
    EXPECT_EQ(totais[1].texto, QStringLiteral("200,00"));
    EXPECT_EQ(totais[1].pagina, 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("ppRotuloValorTotal")),
              (QStringList{QStringLiteral("Valor Total:"), QStringLiteral("Valor Total:")}));
    // No grand total.
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppTotal")).isEmpty());
    QStringList valores = textos(*doc, QStringLiteral("VALOR"));
    valores.sort();
    EXPECT_EQ(valores, (QStringList{"200,00", "300,00", "450,00"}));
    QStringList diarias = textos(*doc, QStringLiteral("DIARIAS"));
    diarias.sort();
    // Day counts print with a decimal comma and no trailing zeros: "1,5" next to "1" and "2".
    EXPECT_EQ(diarias, (QStringList{"1", "1,5", "2"}));
    // The destination keeps its " - " separator even when the part after it is empty.
    EXPECT_EQ(textos(*doc, QStringLiteral("DESTINO")).last(), QStringLiteral("DOURADOS - "));
    EXPECT_EQ(textos(*doc, QStringLiteral("DATASAIDA")).last(), QStringLiteral("12/03/2014"));
    EXPECT_EQ(textos(*doc, QStringLiteral("ppLabelA")).last(), QStringLiteral("à"));
    EXPECT_EQ(textos(*doc, QStringLiteral("DATARETORNO")).last(), QStringLiteral("13/03/2014"));
    // The signatures once, after the last entity.
    EXPECT_EQ(colocados(*doc, QStringLiteral("ppDataAssinatura")).value(0).pagina, 2);
}

// Checks the geometry of XXVIII's stacked headers, with a tolerance of 0.01 mm.
TEST_F(AnexosContabeis, TitlesOverSeveralColumnsAndOnTwoLines) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_XXVIII>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    const QVector<Colocado> saldo = colocados(*doc, QStringLiteral("ppTituloFaixa1"));
    const QVector<Colocado> conta = colocados(*doc, QStringLiteral("ppTituloFaixa2"));
    const QVector<Colocado> disponivel = colocados(*doc, QStringLiteral("ppTituloColuna5"));
    const QVector<Colocado> conciliado = colocados(*doc, QStringLiteral("ppTituloColuna7"));
    ASSERT_EQ(saldo.size(), 1);
    ASSERT_EQ(conta.size(), 1);
    ASSERT_EQ(disponivel.size(), 1);
    EXPECT_EQ(saldo[0].texto, QStringLiteral("Saldo Final R$"));
    EXPECT_EQ(conta[0].texto, QStringLiteral("Em Conta Corrente"));
    // "Saldo Final R$" spans the three amount columns, "Em Conta Corrente" the first two; the column
    // titles sit under them.
    EXPECT_NEAR(saldo[0].rect.left(), disponivel[0].rect.left(), 0.01);
    EXPECT_NEAR(saldo[0].rect.right(), conciliado[0].rect.right(), 0.01);
    // "Em Conta Corrente" ends before column 7 starts, so it covers only the first two amount
    // columns.
    EXPECT_LT(conta[0].rect.right(), conciliado[0].rect.left());
    // The headers stack top to bottom without overlapping: band title, then sub-band title, then
    // column titles, then the first data row below them. The +0.01 lets the edges touch.
    EXPECT_LT(saldo[0].rect.bottom(), conta[0].rect.top() + 0.01);
    EXPECT_LT(conta[0].rect.bottom(), disponivel[0].rect.top() + 0.01);
    EXPECT_GT(colocados(*doc, QStringLiteral("BANCO"))[0].rect.top(), disponivel[0].rect.bottom());

    // In XIX, a title broken with "\n" shares its bottom edge with its one-line neighbour but is
    // taller, so it grows upward.
    const auto xix = imprime(fabrica<TFrmPrest_Anexo_XIX>(), contexto(kMarco));
    ASSERT_TRUE(xix.has_value());
    EXPECT_EQ(textos(*xix, QStringLiteral("ppTituloColuna5")),
              QStringList{QStringLiteral("Valor R$\n(Se for o Caso)")});
    const QVector<Colocado> tipo = colocados(*xix, QStringLiteral("ppTituloColuna1"));
    const QVector<Colocado> valor = colocados(*xix, QStringLiteral("ppTituloColuna5"));
    EXPECT_NEAR(tipo[0].rect.bottom(), valor[0].rect.bottom(), 0.01);
    EXPECT_GT(valor[0].rect.height(), tipo[0].rect.height());
}

TEST_F(AnexosContabeis, ResponsiblePersonsPrintOneCardEachWithComposedLines) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_I>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("ppTitulo1")).value(0),
              QStringLiteral("TCE MS - SUBANEXO I - CADASTRO DOS RESPONSÁVEIS"));
    // Two cards a page; the date line once, after the last card.
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(colocados(*doc, QStringLiteral("NOME")).last().pagina, 2);
    EXPECT_EQ(colocados(*doc, QStringLiteral("ppDataAssinatura")).size(), 1);
    EXPECT_EQ(textos(*doc, QStringLiteral("NOME")),
              (QStringList{"ANTONIO CONTADOR", "BEATRIZ PRESIDENTE", "MARIA PREFEITA"}));
    // A missing RG prints an empty text.
    EXPECT_EQ(textos(*doc, QStringLiteral("ppLabRG")), (QStringList{"", "7654321-SSP", "1234567-SSP"}));
    // The address is composed as "street, number - Bairro: ... - Cidade/UF: city/UF". A missing
    // number leaves ",  -", and a person without an address prints an empty text.
    EXPECT_EQ(textos(*doc, QStringLiteral("ppLabEnd")),
              (QStringList{"", "AV. BRASIL, 500 - Bairro: JARDIM - Cidade/UF: SERRA AZUL/MS",
                           "RUA DAS FLORES,  - Bairro: CENTRO - Cidade/UF: SERRA AZUL/MS"}));
    // The mandate prints as "De start até end". A missing end date leaves "até " with nothing
    // after it.
    EXPECT_EQ(textos(*doc, QStringLiteral("ppLabMand")),
              (QStringList{"De 01/01/2013 até 31/12/2016", "", "De 01/01/2013 até "}));
    EXPECT_EQ(textos(*doc, QStringLiteral("ppRotulo8")).value(0), QStringLiteral("PERÍODO CARGO / MANDATO:"));
    // Cards have neither column titles nor shading boxes.
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppTituloColuna1")).isEmpty());
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppQuadro")).isEmpty());

    // Filtering by entity 1 leaves two of the three people.
    const auto umaEntidade = imprime(fabrica<TFrmPrest_Anexo_I>(), contexto(kMarco, kEntidade, "1"));
    ASSERT_TRUE(umaEntidade.has_value());
    EXPECT_EQ(textos(*umaEntidade, QStringLiteral("NOME")),
              (QStringList{"ANTONIO CONTADOR", "MARIA PREFEITA"}));
}

// In XVI, each commitment and each order prints once, even when several notes belong to it: 2
// CODEMP entries against 3 CODNOT entries. The totals are 10.000 + 2.000 = 12.000,00 and 4.500,50
// + 2.000 = 6.500,50. The notes sum to 3.000 + 1.500,50 + 2.000 = 6.500,50. Entity 3 has no
// contracts but still prints, with a zero total.
TEST_F(AnexosContabeis, ContractsPastTheYearShowEachCommitmentAndOrderOnce) {
    const struct {
        const char* nome;
        int rgEntidade;
        const char* empresa;
        std::map<QString, QStringList> textos;
    } casos[] = {
        {"consolidado",
         kConsolidado,
         "",
         {{"CODEMP", {"77", "78"}},
          {"VALEMP", {"10.000,00", "2.000,00"}},
          {"CODORD", {"12", "20"}},
          {"VALORD", {"4.500,50", "2.000,00"}},
          {"CODNOT", {"NF-100", "NF-101", "NF-200"}},
          {"VALNOT", {"3.000,00", "1.500,50", "2.000,00"}},
          {"ppLabIss", {"150,00", "0,00"}},
          {"ppLabIRF", {"45,01", "0,00"}},
          {"ppTotValEmp", {"12.000,00"}},
          {"ppTotValOrd", {"6.500,50"}},
          {"ppTotValNot", {"6.500,50"}}}},
        {"entidade 1",
         kEntidade,
         "1",
         {{"CODNOT", {"NF-100", "NF-101"}}, {"ppTotValEmp", {"10.000,00"}}, {"ppTotValNot", {"4.500,50"}}}},
        {"entidade 3 sem contratos", kEntidade, "3", {{"CODNOT", {}}, {"ppTotValEmp", {"0,00"}}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto doc = imprime(fabrica<TFrmPrest_Anexo_XVI>(),
                                 contexto(kMarco, caso.rgEntidade, QString::fromLatin1(caso.empresa)));
        ASSERT_TRUE(doc.has_value());
        for (const auto& [elemento, esperado] : caso.textos)
            EXPECT_EQ(textos(*doc, elemento), esperado) << elemento.toStdString();
    }
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_XVI>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    QList<QColor> cores;
    for (const Colocado& q : colocados(*doc, QStringLiteral("ppQuadro")))
        cores << q.fundo;
    EXPECT_EQ(cores, (QList<QColor>{kVerde, kBranco, kVerde}));
    EXPECT_EQ(textos(*doc, QStringLiteral("ppTituloFaixa1")), QStringList{QStringLiteral("NOTA DE EMPENHO")});
    EXPECT_EQ(textos(*doc, QStringLiteral("ppTituloFaixa4")), QStringList{QStringLiteral("RETENÇÕES")});
    // Laid out twice, the same pages: nothing is carried from one run to the next.
    std::unique_ptr<RelatorioAnexo> r = fabrica<TFrmPrest_Anexo_XVI>()(*servicos, contexto(kMarco));
    r->SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_EQ(report::dumpText(documentos[1])
                  .remove(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"))),
              report::dumpText(*doc).remove(
                  QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"))));
}

TEST_F(AnexosContabeis, BiddingContractsPrintTheirListsAndTheContractedBiddersSection) {
    // Stores entity 2's signatures with the left and right positions on and the centre off,
    // matching the Regiao flags set below.
    gravaAssinatura(QStringLiteral("2"), true, false, true);
    ContextoImpressao c = contexto(kMarco, kEntidade, QStringLiteral("2"));
    c.RegiaoESQ = c.RegiaoDIR = true;
    c.RegiaoCEN = false;
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_XVII>(), c);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("ORGAOLICITANTE")),
              QStringList{QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL")});
    EXPECT_EQ(textos(*doc, QStringLiteral("PROCESSOADM")), QStringList{QStringLiteral("PA-15/2014")});
    EXPECT_EQ(textos(*doc, QStringLiteral("MODALIDADE")), QStringList{QStringLiteral("PREGÃO PRESENCIAL")});
    EXPECT_EQ(textos(*doc, QStringLiteral("VALORLICITACAO")), QStringList{QStringLiteral("5.000,00")});
    QStringList habilitados = textos(*doc, QStringLiteral("HABILITADO"));
    habilitados.sort();
    EXPECT_EQ(habilitados, (QStringList{"CÂMARA MUNICIPAL DE SERRA AZUL", "FUNDO MUNICIPAL DE SAÚDE"}));
    QStringList classificados = textos(*doc, QStringLiteral("CLASSIFICADO"));
    classificados.sort();
    EXPECT_EQ(classificados, (QStringList{"CÂMARA MUNICIPAL DE SERRA AZUL", "FUNDO MUNICIPAL DE SAÚDE"}));
    // Each proposal is composed as "bidder - classification - amount", with the amount in
    // point-decimal form (5000.00), unlike the formatted amount columns.
    EXPECT_EQ(textos(*doc, QStringLiteral("PROPOSTA")),
              (QStringList{"FUNDO MUNICIPAL DE SAÚDE - MENOR PREÇO - 5000.00",
                           "CÂMARA MUNICIPAL DE SERRA AZUL - SEGUNDO LUGAR - 5400.00"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("CONCORRENTE")),
              QStringList{QStringLiteral("FUNDO MUNICIPAL DE SAÚDE -  - ")});
    EXPECT_EQ(textos(*doc, QStringLiteral("CODCONTRATO")), QStringList{QStringLiteral("CT-003/2014")});

    // The contracted bidders on a page of their own, closed by the date line and the signatures.
    const QVector<Colocado> titulo = colocados(*doc, QStringLiteral("ppTituloConcorrentes"));
    ASSERT_EQ(titulo.size(), 1);
    EXPECT_EQ(titulo[0].pagina, 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("NOME")), QStringList{QStringLiteral("FUNDO MUNICIPAL DE SAÚDE")});
    EXPECT_EQ(textos(*doc, QStringLiteral("VALORCONTRATO")), QStringList{QStringLiteral("5.000,00")});
    EXPECT_EQ(textos(*doc, QStringLiteral("PRAZOVIGENCIA")),
              QStringList{QStringLiteral("05/03/2014 até 04/03/2015")});
    EXPECT_EQ(textos(*doc, QStringLiteral("PUBLICCONTRATO")),
              QStringList{QStringLiteral("DIÁRIO OFICIAL - 06/03/2014")});
    EXPECT_EQ(textos(*doc, QStringLiteral("ppDataAssinatura1")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    EXPECT_EQ(colocados(*doc, QStringLiteral("ppDataAssinatura1"))[0].pagina, 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("ppNomeESQ1")), QStringList{QStringLiteral("NOME ESQUERDA")});
    // The centre signature was stored as off and its region flag is false, so no centre name
    // prints.
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppNomeCEN1")).isEmpty());
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppDataAssinatura")).isEmpty());
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppDataRodape1")).isEmpty());

    // A bidding without enabled bidders: the title bars, no entries.
    const auto vazia =
        imprime(fabrica<TFrmPrest_Anexo_XVII>(), contexto(kMarco, kEntidade, QStringLiteral("1")));
    ASSERT_TRUE(vazia.has_value());
    EXPECT_EQ(textos(*vazia, QStringLiteral("ppSubHabilitadosTitulo")),
              QStringList{QStringLiteral("Concorrentes Habilitados")});
    EXPECT_EQ(textos(*vazia, QStringLiteral("ppSubResultadoTitulo")),
              QStringList{QStringLiteral("Resultado da Licitação")});
    EXPECT_TRUE(colocados(*vazia, QStringLiteral("HABILITADO")).isEmpty());
    EXPECT_TRUE(colocados(*vazia, QStringLiteral("PROPOSTA")).isEmpty());
    EXPECT_TRUE(colocados(*vazia, QStringLiteral("NOME")).isEmpty());

    // A month without contracts is refused.
    ui::MessageBox::Recorder caixas;
    EXPECT_FALSE(imprime(fabrica<TFrmPrest_Anexo_XVII>(), contexto(kMaio)).has_value());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Relatório sem Informação!"));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Sem Registros"));
}

TEST_F(AnexosContabeis, ContractsAndAmendmentsPrintOneCardEachUnderTheirOwnEntity) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_XVIII>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    // Under the installation's header, every card names its own entity.
    EXPECT_EQ(textos(*doc, QStringLiteral("ppNomeEntidade")).value(0),
              QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"));
    // Five cards. CT-003/2014 appears twice: once for its signing and once for its amendment.
    EXPECT_EQ(textos(*doc, QStringLiteral("ppContrato")),
              (QStringList{"CT-001/2014     Data: 10/01/2014", "CT-005/2014     Data: 12/03/2014",
                           "CT-002/2014     Data: 01/02/2014", "CT-003/2014     Data: 05/03/2014",
                           "CT-003/2014     Data: 05/03/2014"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("CONTRATANTE")),
              (QStringList{"MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO",
                           "MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO", "CÂMARA MUNICIPAL DE SERRA AZUL",
                           "CÂMARA MUNICIPAL DE SERRA AZUL", "CÂMARA MUNICIPAL DE SERRA AZUL"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("CONCORRENTE")).value(3),
              QStringLiteral("FUNDO MUNICIPAL DE SAÚDE -  - "));
    EXPECT_EQ(textos(*doc, QStringLiteral("PRAZOVIGENCIA")).value(3),
              QStringLiteral("05/03/2014 até 04/03/2015"));
    EXPECT_EQ(textos(*doc, QStringLiteral("PUBLICCONTRATO")).value(3),
              QStringLiteral("DIÁRIO OFICIAL - 06/03/2014"));
    // When both parts of the publication are empty, only the " - " separator remains.
    EXPECT_EQ(textos(*doc, QStringLiteral("PUBLICCONTRATO")).value(0), QStringLiteral(" - "));
    EXPECT_EQ(textos(*doc, QStringLiteral("REPRESLEGAL")).value(3),
              QStringLiteral("JOSÉ GERENTE - 999.999.999-99"));
    EXPECT_EQ(textos(*doc, QStringLiteral("ppPrefixo3")).value(0), QStringLiteral("Contratado:"));
    // CT-003/2014's two cards: the signing (no amendment) and the amendment, in either order.
    QStringList termos = textos(*doc, QStringLiteral("TERMOADIT")).mid(3);
    QStringList valores = textos(*doc, QStringLiteral("ALTERVALOR")).mid(3);
    QStringList publicacoes = textos(*doc, QStringLiteral("PUBLICTERMO")).mid(3);
    termos.sort();
    valores.sort();
    publicacoes.sort();
    EXPECT_EQ(termos, (QStringList{"", "01"}));
    EXPECT_EQ(valores, (QStringList{"0,00", "1.250,00"}));
    EXPECT_EQ(publicacoes, (QStringList{"", "DIÁRIO OFICIAL - 26/03/2014"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("ALTERPRAZO")).value(0), QStringLiteral("30/06/2015"));
    EXPECT_EQ(textos(*doc, QStringLiteral("ALTEROBJETO")).value(0),
              QStringLiteral("PRORROGAÇÃO DO PRAZO E ACRÉSCIMO DE VALOR"));
    EXPECT_EQ(textos(*doc, QStringLiteral("ppRotulo12")).value(0), QStringLiteral("Outras Alterações:"));
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppQuadro")).isEmpty());
    EXPECT_TRUE(colocados(*doc, QStringLiteral("ppTotal")).isEmpty());

    const auto camara = imprime(fabrica<TFrmPrest_Anexo_XVIII>(), contexto(kMarco, kEntidade, "2"));
    ASSERT_TRUE(camara.has_value());
    // Entity 2 keeps three cards: CT-002/2014 and the two of CT-003/2014.
    EXPECT_EQ(textos(*camara, QStringLiteral("ppContrato")).size(), 3);

    // Unlike XVII, an empty month here still previews: a document with hasData false and no cards.
    const auto vazio = imprime(fabrica<TFrmPrest_Anexo_XVIII>(), contexto(kMaio));
    ASSERT_TRUE(vazio.has_value());
    EXPECT_FALSE(vazio->hasData);
    EXPECT_TRUE(colocados(*vazio, QStringLiteral("ppContrato")).isEmpty());
}

// The entity is typed as "12345". Each statement must receive it only as the bound value 2345, and
// the month only as 3 or as a date, with neither appearing as text in the SQL. The parameter lists
// also fix how many times, and in which order, each value is bound.
TEST_F(AnexosContabeis, TheStatementsBindTheMonthDatesAndEntities) {
    const struct {
        const char* nome;
        Fabrica fabrica;
        QVariantList parametros;
    } casos[] = {
        {"V", fabrica<TFrmPrest_Anexo_V>(), {3, 2345}},
        {"IX", fabrica<TFrmPrest_Anexo_IX>(), {QStringLiteral("31.03.2014"), 2345, 3}},
        {"X", fabrica<TFrmPrest_Anexo_X>(), {3, 2345}},
        {"XXII", fabrica<TFrmPrest_Anexo_XXII>(), {3, 2345, 3, 2345}},
        {"XXVIII",
         fabrica<TFrmPrest_Anexo_XXVIII>(),
         {QDate(2014, 3, 31), QDate(2014, 3, 31), 2345, QDate(2014, 3, 31), 2345}},
        {"XVI", fabrica<TFrmPrest_Anexo_XVI>(), {2345}},
        {"XVII", fabrica<TFrmPrest_Anexo_XVII>(), {3, 2345}},
        {"XVIII", fabrica<TFrmPrest_Anexo_XVIII>(), {3, 2345, 3, 2345}},
        {"I", fabrica<TFrmPrest_Anexo_I>(), {2345}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Some of these reports may refuse for this entity. The Recorder catches that box, and the
        // statement is still checked through ultimaInstrucao.
        ui::MessageBox::Recorder caixas;
        Instrucao i;
        imprime(caso.fabrica, contexto(kMarco, kEntidade, QStringLiteral("12345")), &i);
        EXPECT_EQ(i.parametros, caso.parametros);
        EXPECT_FALSE(i.sql.contains(QStringLiteral("2345")));
        EXPECT_FALSE(i.sql.contains(QStringLiteral("'03'")));
    }
}

// VI's preview settings: page-width zoom, a maximised window, plain PDF without PDF/A, an empty
// author, no spreadsheet opened after export, and a PDF title equal to the document title.
TEST_F(AnexosContabeis, ExtraBudgetaryAccountsPreviewWithTheirOwnSettings) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_VI>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(opcoes.size(), 1u);
    EXPECT_EQ(opcoes.front().zoomMode, report::ZoomMode::PageWidth);
    EXPECT_TRUE(opcoes.front().maximised);
    EXPECT_FALSE(opcoes.front().pdf.pdfA);
    EXPECT_TRUE(opcoes.front().pdf.author.isEmpty());
    EXPECT_FALSE(opcoes.front().openSpreadsheetAfterExport);
    EXPECT_EQ(opcoes.front().pdf.title, doc->title);
}

TEST_F(AnexosContabeis, TheBankAccountsExportToPdf) {
    const auto doc = imprime(fabrica<TFrmPrest_Anexo_XXVIII>(), contexto(kMarco));
    ASSERT_TRUE(doc.has_value());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo28.pdf"));
    // Written with the same PDF settings the preview received, then read back with pdftotext
    // -layout. executa returns an empty text when the tool fails or exits non-zero, and then every
    // check below fails.
    report::writePdfFile(*doc, pdf, opcoes.front().pdf);
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* esperado : {"SUBANEXO XXVIII", "Saldo Final R$", "Em Conta Corrente",
                                 "Saldo Total:", "8.749,50", "55555-5", "CONVÊNIO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
