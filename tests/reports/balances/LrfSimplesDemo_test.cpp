// The fiscal simple data of the demo chamber (entity 2) in the second bimester (March and April 2014),
// worked out by hand from db/demo, printed whole: no text wider than its box, none over another.
//
// Expense fichas of the chamber: 10 (01.031, 3.1.90.11.00) and the extra-budgetary 7741 and 7762,
// which are no budget expense. In the bimester:
//   ficha 10   commitments 8001 12.000,00 (06/03), 8002 3.500,00 (10/03), 7731 800,00 (02/04),
//              7751 700,00 (08/04), 7781 4.250,00 (22/04)                    = 21.250,00
//              liquidated by payment (no liquidation rows): 8002 3.500,00 (20/03), 7731 800,00
//              (03/04), 7781 4.250,00 (22/04); 8001 awaits liquidation, 7751 is unpaid = 8.550,00
//              supplement 904 is of January: none in the bimester
//   7762, 7741 commitments 300,00 (25/04) and 1.250,00 (30/04), both paid the same day: left out
// Budget revenue fichas of the chamber, all collected in April, none in January and February, none
// with a forecast: 7771 (2210) 3.800,00, 7772 (7210.29) 1.250,00, 7773 (8210) 600,00; the
// extra-budgetary 7761 (5013, the ISS withheld, 450,00) and 7701 (5020, the transfer received,
// 30.000,00) are deposits and are left out.
#include "../AnexoTestSupport.h"
#include "../BalancetesTestSupport.h"
#include "../LayoutInteiro.h"
#include "../ReportsTestSupport.h"

#include "reports/balances/LrfSimples.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

class LrfDemo : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase(QStringList{QStringLiteral("db/demo")});
    }

    template <class T>
    report::Document imprime() {
        ContextoImpressao c;
        c.EdtMes = QStringLiteral("2º Bimestre");
        c.EdtMesIndex = 1;
        c.vsDataAssinatura = QStringLiteral("30 de Abril de 2014");
        c.RgEntidade = kEntidade;
        c.EdtEmpresa = QStringLiteral("2");
        c.CodEMP = shell::codigoEntidade(c.EdtEmpresa);
        documentos.clear();
        T r(*servicos, c, nullptr);
        r.Tag = 2;
        r.Imprimir();
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.empty() ? report::Document() : documentos.front();
    }
};

TEST_F(LrfDemo, TheChambersExpenseOfTheSecondBimester) {
    const report::Document doc = imprime<TLrfSimplesDespesa>();
    // Elemento, Suplementação, Anulação, Empenhos, Liquidação, Cancelamento (empty cells left out).
    EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("detail")),
              QStringList{"3.1.90.11.00 | 21.250,00 | 8.550,00"});
    EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("groupFooter")),
              (QStringList{"0,00 | 0,00 | 21.250,00 | 8.550,00 | 0,00",
                           "0,00 | 0,00 | 21.250,00 | 8.550,00 | 0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("FUNCAO")), QStringList{QStringLiteral("01")});
    EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais")),
              QStringList{QStringLiteral("Total: | 0,00 | 0,00 | 21.250,00 | 8.550,00 | 0,00")});
    const QStringList titulos = doc.texts();
    for (const char* t : {"Elemento", "Suplementação", "Anulação", "Empenhos", "Liquidação", "Cancelamento"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    const QStringList falhas = textosNaoInteiros(doc);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

TEST_F(LrfDemo, TheChambersRevenueOfTheSecondBimester) {
    const report::Document doc = imprime<TLrfSimplesReceita>();
    // Rubrica, Previsão Atualizada, Realizado no Bim Anterior, Realizado no Bim Atual.
    EXPECT_EQ(
        linhasDaBanda(doc, QStringLiteral("detail")),
        (QStringList{"2210.00.00.00 | ALIENAÇÃO DE BENS MÓVEIS | 0,00 | 0,00 | 3.800,00",
                     "7210.29.00.00 | CONTRIBUIÇÃO PATRONAL INTRA-ORÇAMENTÁRIA | 0,00 | 0,00 | 1.250,00",
                     "8210.00.00.00 | ALIENAÇÃO DE BENS MÓVEIS INTRA-ORÇAMENTÁRIA | 0,00 | 0,00 | 600,00"}));
    EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais")),
              QStringList{QStringLiteral("Total: | 0,00 | 0,00 | 5.650,00")});
    // Each amount column under its own whole title.
    const QStringList titulos = doc.texts();
    for (const char* t :
         {"Rubrica", "Previsão\nAtualizada", "Realizado no Bim\nAnterior", "Realizado no Bim\nAtual"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    const QStringList falhas = textosNaoInteiros(doc);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

}  // namespace
