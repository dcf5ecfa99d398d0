// The annex reports and the monthly financial balance printed from the demo municipality (db/demo) for
// April 2014, the month of the chamber's demo rows: each report prints its rows, so that a new user
// who opens the demo sees them with content. SUBANEXO XX of March prints its agreements' texts whole.
#include "../AnexoTestSupport.h"
#include "../BalancetesTestSupport.h"
#include "../LayoutInteiro.h"

#include "platform/report/TextDump.h"
#include "reports/annual/Prest_Anexo_IV.h"
#include "reports/annual/Prest_Anexo_IX.h"
#include "reports/annual/Prest_Anexo_V.h"
#include "reports/annual/Prest_Anexo_VI.h"
#include "reports/annual/Prest_Anexo_X.h"
#include "reports/annual/Prest_Anexo_XVII.h"
#include "reports/annual/Prest_Anexo_XX.h"
#include "reports/annual/Prest_Anexo_XXII.h"
#include "reports/annual/Prest_Anexo_XXVIII.h"
#include "reports/monthly/Mensal_Anexo_I.h"

#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <map>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

class DemoAnexos : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase(QStringList{QStringLiteral("db/demo")});
    }

    // April 2014, consolidated or of one entity.
    static ContextoImpressao abril(int rgEntidade = kConsolidado, const QString& empresa = QString()) {
        return contextoDoMes(QStringLiteral("04 - ABRIL"), QStringLiteral("30 de Abril de 2014"), rgEntidade,
                             empresa);
    }

    std::optional<report::Document> imprime(const Fabrica& f, const ContextoImpressao& c) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        std::unique_ptr<RelatorioAnexo> r = f(*servicos, c);
        r->SpeedButton1Click();
        if (documentos.empty())
            return std::nullopt;
        return documentos.front();
    }
};

TEST_F(DemoAnexos, EveryAnnexPrintsTheChambersAprilRows) {
    const struct {
        const char* nome;
        Fabrica fabrica;
        std::map<QString, QStringList> textos;
        // What the chamber's own print shows of one element, when not the same as the whole.
        std::pair<QString, QStringList> daCamara;
    } casos[] = {
        {"IV",
         fabrica<TFrmPrest_Anexo_IV>(),
         {{"DTPAG", {"30/04/2014"}},
          {"ENTIDADE", {"PREFEITURA MUNICIPAL DE VALE DO SOL"}},
          {"VAPAG", {"1.250,00"}},
          {"FINALIDADE", {"TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS"}}},
         {}},
        {"V",
         fabrica<TFrmPrest_Anexo_V>(),
         {{"DTLAN", {"04/04/2014"}},
          {"ENTIDADE", {"PREFEITURA MUNICIPAL DE VALE DO SOL"}},
          {"VALOR", {"30.000,00"}},
          {"FINALIDADE", {"TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS"}},
          {"FUNDAMENTO", {"REPASSE DO DUODÉCIMO DE ABRIL"}},
          {"ppTotal", {"30.000,00"}}},
         {}},
        {"VI",
         fabrica<TFrmPrest_Anexo_VI>(),
         {{"IDENTIFICACAO", {"7761 - ISS RETIDO DE PRESTADORES"}},
          {"SALDO_INICIAL", {"0,00"}},
          {"RETENCOES", {"450,00"}},
          {"RECOLHIMENTOS", {"300,00"}},
          {"SALDO_FINAL", {"150,00"}}},
         {}},
        {"IX",
         fabrica<TFrmPrest_Anexo_IX>(),
         {{"NEMPG", {"000031"}},
          {"DATA_EMPENHO", {"02/04/2014"}},
          {"BENEFICIARIO", {"CARLOS MENDES"}},
          {"VALOR", {"800,00"}},
          {"DATA_RECEBIMENTO", {"03/04/2014"}}},
         {}},
        {"X",
         fabrica<TFrmPrest_Anexo_X>(),
         {{"NEMPG", {"000033"}},
          {"BENEFICIARIO", {"ANA PEREIRA"}},
          {"DESTINO", {"CAMPO GRANDE - MS"}},
          {"DATASAIDA", {"14/04/2014"}},
          {"DATARETORNO", {"15/04/2014"}},
          {"ppValorTotal", {"700,00"}}},
         {}},
        {"XVII",
         fabrica<TFrmPrest_Anexo_XVII>(),
         {{"ORGAOLICITANTE", {"CÂMARA MUNICIPAL DE VALE DO SOL"}},
          {"PROPOSTA",
           {"GRÁFICA PLANALTO LTDA - MENOR PREÇO - 12000.00",
            "IMPRESSOS BRASIL LTDA - SEGUNDO LUGAR - 12800.00"}},
          {"CONCORRENTE", {"GRÁFICA PLANALTO LTDA - GRÁFICA PLANALTO - 12.345.678/0001-95"}},
          {"CODCONTRATO", {"CM-01/2014"}},
          {"VALORCONTRATO", {"12.000,00"}}},
         {}},
        {"XXII",
         fabrica<TFrmPrest_Anexo_XXII>(),
         {{"NUMCONV", {"16"}},
          {"DATAE", {"22/04/2014"}},
          {"VALOR_CONCEDIDO", {"4.250,00"}},
          {"VALOR_RECEBIDO", {"0,00"}}},
         {}},
        // Every bank account of both entities at 30/04 (the cash accounts of ledger 3111 never
        // print), by bank, agency and account: the chamber's 001/0500 (77010-1: 2.000,00 + 3.800,00 +
        // 450,00 + 600,00 - 300,00), the city hall's 001/1234, the chamber's 104/0001 (its first
        // account moved 5.000,00 - 3.500,00 - 800,00 + 30.000,00 - 4.250,00 - 1.250,00), the city
        // hall's 104/0500 (34567-8: 30.000,00 - 4.000,00 - 800,00 in March, 2.300,00 and 10.000,00 paid
        // in April); the applications of ledger 3114 in their own column.
        {"XXVIII",
         fabrica<TFrmPrest_Anexo_XXVIII>(),
         {{"CONTA",
           {"77010-1", "77030-3", "12345-6", "45678-9", "67890-1", "54321-0", "77020-2", "77040-4", "23456-7",
            "34567-8"}},
          {"DISPONIVEL",
           {"6.550,00", "2.750,00", "3.800,00", "7.500,00", "3.800,00", "25.200,00", "0,00", "500,00", "0,00",
            "12.900,00"}},
          {"APLICACAO",
           {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "10.000,00", "0,00", "20.600,00", "0,00"}},
          {"CONCILIADO",
           {"6.550,00", "2.750,00", "3.800,00", "7.500,00", "3.800,00", "25.200,00", "10.000,00", "500,00",
            "20.600,00", "12.900,00"}},
          {"ppTotal", {"63.000,00"}},
          {"ppTotal2", {"30.600,00"}},
          {"ppTotal3", {"93.600,00"}}},
         {"CONTA", {"77010-1", "77030-3", "54321-0", "77020-2", "77040-4"}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto doc = imprime(caso.fabrica, abril());
        ASSERT_TRUE(doc.has_value());
        for (const auto& [elemento, esperado] : caso.textos)
            EXPECT_EQ(textos(*doc, elemento), esperado) << elemento.toStdString();
        // The chamber's own print shows its rows: all of them, or those given.
        const auto camara = imprime(caso.fabrica, abril(kEntidade, QStringLiteral("2")));
        ASSERT_TRUE(camara.has_value());
        const bool todas = caso.daCamara.first.isEmpty();
        const QString elemento = todas ? caso.textos.begin()->first : caso.daCamara.first;
        const QStringList esperado = todas ? caso.textos.begin()->second : caso.daCamara.second;
        EXPECT_EQ(textos(*camara, elemento), esperado) << elemento.toStdString();
    }
}

TEST_F(DemoAnexos, TheMonthlyBalanceShowsTheChambersAprilRevenueDepositsPaymentsAndAccounts) {
    ContextoImpressao c = abril(kEntidade, QStringLiteral("2"));
    servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
    documentos.clear();
    TFrmMen_Anexo_I relatorio(*servicos, c, nullptr);
    relatorio.Tag = 4;
    relatorio.SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 1u);

    const QStringList receitas = escritas(relatorio.listas().receitas);
    const QStringList despesas = escritas(relatorio.listas().despesas);
    const QString corr = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS CORRENTES|");
    const QString cap = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS DE CAPITAL|");
    const QString ant = QStringLiteral("SALDOS DO EXERCÍCIO ANTERIOR||||");
    const QString seg = QStringLiteral("SALDOS PARA O MÊS SEGUINTE||||");
    // The auction, the employer's contribution and the furniture sold to the health fund (intra-budgetary
    // capital revenue, with the capital); 19.100,00 on 1 January; 45.100,00 on 30 April (the movement
    // accounts 54321-0 25.200,00 and 77010-1 6.550,00).
    for (const QString& linha : {
             corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|1250.00|1250.00",
             cap + "2200.00.00.00|ALIENAÇÃO DE BENS|0.00|3800.00|3800.00",
             cap + "8200.00.00.00|ALIENAÇÃO DE BENS INTRA-ORÇAMENTÁRIA|0.00|600.00|600.00",
             ant + "CAIXA||100.00|",
             ant + "BANCO CONTA MOVIMENTO||7000.00|",
             ant + "BANCO CONTA ESPECIAL||500.00|",
             ant + "APLICAÇÕES FINANCEIRAS||10000.00|",
             ant + "BANCO CONTA VINCULADA||1500.00|19100.00",
         })
        EXPECT_TRUE(receitas.contains(linha)) << linha.toStdString() << "\n"
                                              << receitas.join(u'\n').toStdString();
    for (const QString& linha : {
             seg + "CAIXA||100.00|",
             seg + "BANCO CONTA MOVIMENTO||31750.00|",
             seg + "BANCO CONTA ESPECIAL||500.00|",
             seg + "APLICAÇÕES FINANCEIRAS||10000.00|",
             seg + "BANCO CONTA VINCULADA||2750.00|45100.00",
         })
        EXPECT_TRUE(despesas.contains(linha)) << linha.toStdString() << "\n"
                                              << despesas.join(u'\n').toStdString();
    // Nothing before April on the deposit and the extra-budget fichas: April's amount is the total.
    auto tem = [](const QStringList& linhas, const QString& inicio, const QString& fim) {
        return std::any_of(linhas.begin(), linhas.end(),
                           [&](const QString& l) { return l.startsWith(inicio) && l.endsWith(fim); });
    };
    EXPECT_TRUE(tem(receitas,
                    QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|DEPÓSITOS|7761|CONSIGNAÇÕES - ISS RETIDO|"),
                    QStringLiteral("|450.00|450.00")))
        << receitas.join(u'\n').toStdString();
    EXPECT_TRUE(
        tem(receitas,
            QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|DEPÓSITOS|7701|TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS|"),
            QStringLiteral("|30000.00|30000.00")))
        << receitas.join(u'\n').toStdString();
    EXPECT_TRUE(tem(despesas, QStringLiteral("->|EXTRA-ORÇAMENTÁRIA||7741|CÂMARA MUNICIPAL|"),
                    QStringLiteral("|1250.00|1250.00")))
        << despesas.join(u'\n').toStdString();
    EXPECT_TRUE(tem(despesas, QStringLiteral("->|EXTRA-ORÇAMENTÁRIA||7762|CÂMARA MUNICIPAL|"),
                    QStringLiteral("|300.00|300.00")))
        << despesas.join(u'\n').toStdString();
}

// SUBANEXO XX of March, consolidated: agreement 15's deadline (characters 5 to 24 of its kind "01 - 60
// DIAS APÓS O TÉRMINO") and an agreement number of twenty characters print whole, wrapped in their
// cells, as every other text of the page; the number 15 gets its leading zeros, a number and its year
// (014.2014) prints as written, never as 000014.
TEST_F(DemoAnexos, TheAgreementsOfMarchPrintTheirTextsWhole) {
    const struct {
        const char* nome;
        const char* numero;  // agreement 15's number for the print
        const char* elemento;
        const char* texto;
    } casos[] = {
        {"prazo", "15", "PRAZO", "60 DIAS APÓS O TÉRMINO"},
        {"numero longo", "CV-2014/000015-SEMED", "NUMCONV", "CV-2014/000015-SEMED"},
        {"numero", "15", "NUMCONV", "000015"},
        {"numero e ano", "014.2014", "NUMCONV", "014.2014"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        database->run(QStringLiteral("UPDATE CADCONV SET NUMCONV = '%1' WHERE CONVENIO = 15;")
                          .arg(QString::fromUtf8(caso.numero)));
        const auto volta = qScopeGuard(
            [] { database->run(QStringLiteral("UPDATE CADCONV SET NUMCONV = '15' WHERE CONVENIO = 15;")); });
        const auto doc =
            imprime(fabrica<TFrmPrest_Anexo_XX>(),
                    contextoDoMes(QStringLiteral("03 - MARÇO"), QStringLiteral("31 de Março de 2014")));
        ASSERT_TRUE(doc.has_value());
        ASSERT_GT(doc->pageCount(), 0);
        // The cell of agreement 15 on page 1: every line inside the cell, together the whole text.
        const QString esperado = QString::fromUtf8(caso.texto);
        const report::PageItem* celula = nullptr;
        for (const report::PageItem& item : doc->pages[0].items) {
            if (item.elementName == QString::fromLatin1(caso.elemento) &&
                semBrancos(item.text) == semBrancos(esperado))
                celula = &item;
        }
        ASSERT_NE(celula, nullptr) << report::dumpText(*doc).toStdString();
        QStringList linhas;
        const double largura = celula->rect.width() - 2 * celula->paddingMm;
        for (const report::TextLine& l : celula->lines) {
            EXPECT_LE(l.widthMm, largura + 0.05) << l.text.toStdString();
            linhas << l.text;
        }
        // A number without blanks breaks where it must.
        EXPECT_EQ(semBrancos(linhas.join(QString())), semBrancos(esperado))
            << linhas.join(u'|').toStdString();
        const QStringList falhas = textosNaoInteiros(*doc) + textosIlegiveis(*doc);
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    }
}

}  // namespace
