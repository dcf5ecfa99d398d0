// The fiscal simple data of a bimester on the fixture revenue and expense: the bimester periods,
// the revenue of the first and the fourth bimester with their previous ones (the previous one
// restricted to the chosen entity like the others), the expense grouped by function and
// sub-function with its sums, the extra-budgetary fichas left out of both, and the period lines.
#include "../BalancetesTestSupport.h"
#include "../ReportsTestSupport.h"

#include "reports/balances/LrfSimples.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Fixture for the LRF simple reports on the fixture data: each test builds a print context with
// contexto() and prints it through imprime(), which hands back the one document the print
// captured.
class Lrf : public ReportsTest {
  protected:
    // Runs the base suite setup first, then adds the rows of reports/lrf.sql to the database that
    // setup left in place.
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/lrf.sql"));
    }

    // EdtMesIndex is zero-based, so bimester 4 gives "4º Bimestre" and index 3. An empty empresa
    // leaves the entity fields unset, which the cases call consolidated; a non-empty one selects
    // that entity and derives CodEMP from it.
    ContextoImpressao contexto(int bimestre, const QString& empresa) const {
        ContextoImpressao c;
        c.EdtMes = QStringLiteral("%1º Bimestre").arg(bimestre);
        c.EdtMesIndex = bimestre - 1;
        c.vsDataAssinatura = QStringLiteral("31 de Agosto de 2014");
        if (!empresa.isEmpty()) {
            c.RgEntidade = kEntidade;
            c.EdtEmpresa = empresa;
            c.CodEMP = shell::codigoEntidade(empresa);
        }
        return c;
    }

    // The bimester goes in as the report's Tag. An empty Document is returned when nothing was
    // captured, so the later checks fail on content instead of reading past an empty list.
    template <class T>
    report::Document imprime(int bimestre, const ContextoImpressao& c) {
        documentos.clear();
        T r(*servicos, c, nullptr);
        r.Tag = bimestre;
        r.Imprimir();
        // Once printing ends, the report's own dataset must be closed again.
        EXPECT_FALSE(r.CdsRelatorio().isActive());
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.empty() ? report::Document() : documentos.front();
    }
};

// Bimester b covers months 2b-1 and 2b, and its previous period is the two months before. Bimester
// 1 is the exception: its previous period is the single day 1 January of the year before. The 2016
// row checks that a leap February ends on the 29th.
TEST_F(Lrf, BimesterPeriods) {
    const struct {
        int bimestre;
        int ano;
        const char* inicio;
        const char* fim;
        const char* inicioAnterior;
        const char* fimAnterior;
    } casos[] = {
        {1, 2014, "2014-01-01", "2014-02-28", "2013-01-01", "2013-01-01"},
        {1, 2016, "2016-01-01", "2016-02-29", "2015-01-01", "2015-01-01"},
        {2, 2014, "2014-03-01", "2014-04-30", "2014-01-01", "2014-02-28"},
        {3, 2014, "2014-05-01", "2014-06-30", "2014-03-01", "2014-04-30"},
        {4, 2014, "2014-07-01", "2014-08-31", "2014-05-01", "2014-06-30"},
        {5, 2014, "2014-09-01", "2014-10-31", "2014-07-01", "2014-08-31"},
        {6, 2014, "2014-11-01", "2014-12-31", "2014-09-01", "2014-10-31"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bimestre);
        const PeriodoBimestre p = periodoBimestre(c.bimestre, c.ano);
        EXPECT_EQ(p.inicio, QDate::fromString(QString::fromLatin1(c.inicio), Qt::ISODate));
        EXPECT_EQ(p.fim, QDate::fromString(QString::fromLatin1(c.fim), Qt::ISODate));
        EXPECT_EQ(p.inicioAnterior, QDate::fromString(QString::fromLatin1(c.inicioAnterior), Qt::ISODate));
        EXPECT_EQ(p.fimAnterior, QDate::fromString(QString::fromLatin1(c.fimAnterior), Qt::ISODate));
    }
}

// Each detail line is code | name | forecast | previous bimester | current bimester, and the total
// sums each column, e.g. 15.000,00 + 20.000,00 = 35.000,00 for the consolidated forecast. With
// "12345", only the income tax rubric is shown.
TEST_F(Lrf, RevenueOfTheBimesterAndOfThePreviousOne) {
    const struct {
        const char* nome;
        int bimestre;
        const char* empresa;
        QStringList linhas;
        const char* total;
    } casos[] = {
        // The first bimester's previous one is 01/01 of the year before.
        {"1 consolidado",
         1,
         "",
         {"1112.02.00.00 | IMPOSTO SOBRE A RENDA | 15.000,00 | 10,00 | 180,00",
          "1721.01.02.00 | COTA-PARTE DO FPM | 20.000,00 | 0,00 | 0,00"},
         "Total: | 35.000,00 | 10,00 | 180,00"},
        // Every column of entity 1 only, the previous bimester's too (7,00, not 10,00).
        {"1 entidade",
         1,
         "1",
         {"1112.02.00.00 | IMPOSTO SOBRE A RENDA | 10.000,00 | 7,00 | 150,00",
          "1721.01.02.00 | COTA-PARTE DO FPM | 20.000,00 | 0,00 | 0,00"},
         "Total: | 30.000,00 | 7,00 | 150,00"},
        {"4 consolidado",
         4,
         "",
         {"1112.02.00.00 | IMPOSTO SOBRE A RENDA | 15.000,00 | 60,00 | 200,00",
          "1721.01.02.00 | COTA-PARTE DO FPM | 20.000,00 | 400,00 | 25,00"},
         "Total: | 35.000,00 | 460,00 | 225,00"},
        {"4 cinco digitos",
         4,
         "12345",
         {"1112.02.00.00 | IMPOSTO SOBRE A RENDA | 5.000,00 | 60,00 | 0,00"},
         "Total: | 5.000,00 | 60,00 | 0,00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const report::Document doc = imprime<TLrfSimplesReceita>(
            caso.bimestre, contexto(caso.bimestre, QString::fromLatin1(caso.empresa)));
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("detail")), caso.linhas);
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais")),
                  QStringList{QString::fromUtf8(caso.total)});
    }
    // A consolidated first bimester is printed once more to check the header: the fixed title, the
    // period label taken from EdtMes, and the Bimestre/ANO line in capitals.
    const report::Document doc = imprime<TLrfSimplesReceita>(1, contexto(1, QString()));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              QStringList{QStringLiteral("RECEITA - LRF Simples - Dados para Digitação")});
    EXPECT_EQ(textos(doc, QStringLiteral("peri")), QStringList{QStringLiteral("1º Bimestre")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")),
              QStringList{QStringLiteral("Bimestre/ANO: 1º BIMESTRE DE 2014")});
}

// Every case must print exactly the consolidated first-bimester lines and total of the revenue
// test. This means neither the 40,00 of the bimester nor the 5,00 of the previous day reaches a
// rubric or the total, whether the ficha has no code or one under an existing rubric.
TEST_F(Lrf, AnExtraBudgetFichaIsNoRubricLine) {
    // An extra-budgetary ficha (a deposit) collecting 40,00 in the first bimester and 5,00 on 01/01/2013
    // (the previous one), without a revenue code or with one of the income tax's rubric.
    const struct {
        const char* nome;
        const char* codigo;
    } casos[] = {{"sem codigo", "NULL"}, {"com codigo", "'1112.02.00.03'"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The code goes into the SQL as written: either NULL or a quoted literal.
        database->run(
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (904, 1, %1, 'S');\n"
                           "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (9098, 904, "
                           "'2013-01-01', 5.00);\n"
                           "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (9099, 904, "
                           "'2014-01-15', 40.00);\n")
                .arg(QString::fromLatin1(caso.codigo)));
        const report::Document doc = imprime<TLrfSimplesReceita>(1, contexto(1, QString()));
        // The rows are deleted right after printing, before any check. Each case then inserts
        // ficha 904 into tables holding only the fixture rows, and the later tests never see it.
        database->run(QStringLiteral(
            "DELETE FROM RECEIT WHERE NLANC IN (9098, 9099);\nDELETE FROM RECDIS WHERE FICHA = 904;\n"));
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("detail")),
                  (QStringList{"1112.02.00.00 | IMPOSTO SOBRE A RENDA | 15.000,00 | 10,00 | 180,00",
                               "1721.01.02.00 | COTA-PARTE DO FPM | 20.000,00 | 0,00 | 0,00"}));
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais")),
                  QStringList{QStringLiteral("Total: | 35.000,00 | 10,00 | 180,00")});
    }
}

// Detail lines give the element followed only by its non-empty sums. Footer lines show all five
// sums, zeros included, two for each of the three groups. The total adds the groups: 1.580,00 +
// 300,00 = 1.880,00 committed and 1.080,00 + 300,00 = 1.380,00 liquidated. The 1.580,00 is the
// 1.080,00 and 500,00 of the two elements.
TEST_F(Lrf, ExpenseGroupedByFunctionAndSubFunction) {
    const struct {
        const char* nome;
        const char* empresa;
        QStringList linhas;
        QStringList rodapes;
        const char* total;
    } casos[] = {
        // The budget line without classification of reports/base.sql (104) comes first, with nothing
        // in the bimester; an empty cell where a sum has no row. The extra-budgetary lines are in no
        // line: the transfers of reports/base.sql and 915 (classified as 911, 700,00 committed and
        // paid in July).
        {"consolidado",
         "",
         {"0,00", "3.3.90.30.00 | 160,00 | 1.080,00 | 1.080,00 | -200,00",
          "3.3.90.39.00 | -40,00 | 500,00 | 0,00", "3.1.90.11.00 | 300,00 | 300,00"},
         {"0,00 | 0,00 | 0,00 | 0,00 | 0,00", "0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "160,00 | -40,00 | 1.580,00 | 1.080,00 | -200,00",
          "160,00 | -40,00 | 1.580,00 | 1.080,00 | -200,00", "0,00 | 0,00 | 300,00 | 300,00 | 0,00",
          "0,00 | 0,00 | 300,00 | 300,00 | 0,00"},
         "Total: | 160,00 | -40,00 | 1.880,00 | 1.380,00 | -200,00"},
        // The institute's only line without classification is its extra-budgetary transfer (103).
        {"cinco digitos",
         "12345",
         {"3.3.90.30.00 | 10,00 | 80,00 | 80,00"},
         {"10,00 | 0,00 | 80,00 | 80,00 | 0,00", "10,00 | 0,00 | 80,00 | 80,00 | 0,00"},
         "Total: | 10,00 | 0,00 | 80,00 | 80,00 | 0,00"},
    };
    // The fourth bimester is printed once per case, so only the entity filter changes between
    // them.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const report::Document doc =
            imprime<TLrfSimplesDespesa>(4, contexto(4, QString::fromLatin1(caso.empresa)));
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("detail")), caso.linhas);
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("groupFooter")), caso.rodapes);
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais")),
                  QStringList{QString::fromUtf8(caso.total)});
    }
    // Function and sub-function texts come out in print order. The unclassified group comes first
    // with empty texts, then the two classified groups.
    const report::Document doc = imprime<TLrfSimplesDespesa>(4, contexto(4, QString()));
    EXPECT_EQ(textos(doc, QStringLiteral("FUNCAO")), (QStringList{QString(), "10", "12"}));
    EXPECT_EQ(textos(doc, QStringLiteral("SUBFUNCAO")), (QStringList{QString(), "301", "361"}));
}

}  // namespace
