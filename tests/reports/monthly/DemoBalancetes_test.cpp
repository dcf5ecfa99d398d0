// The monthly reports printed from the demo municipality (db/demo) for March 2014, the financial
// balances of every month and the expense listing of May 2014: the budget annexes of the chamber's
// personnel line, the budget follow-up with the reserves of March, the cash term, the analyses and
// the listing each print their demo rows, and both sides of every financial balance agree.
#include "../AcompOrcTestSupport.h"
#include "../AnalisesTestSupport.h"

#include "forms/DateEdit.h"
#include "reports/balances/AcompOrc.h"
#include "reports/balances/Financeiro.h"
#include "reports/expenses/ListaEmpPorCodRelatorio.h"
#include "reports/layouts/UdmRelatorios.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "reports/monthly/Mensal_Anexo_IV.h"
#include "reports/monthly/Mensal_Anexo_V.h"
#include "reports/monthly/Mensal_Anexo_VI.h"
#include "reports/monthly/Mensal_Anexo_VIII.h"
#include "reports/monthly/Mensal_DespElem.h"
#include "reports/monthly/Mensal_Disponivel_vinculo.h"
#include "reports/monthly/Mensal_Ensino_212.h"
#include "reports/monthly/Mensal_Ensino_Fundef.h"
#include "reports/monthly/Mensal_Saude_I.h"
#include "reports/monthly/Mensal_Termo.h"
#include "reports/monthly/UMediaFicha.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <map>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

class DemoBalancetes : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase(QStringList{QStringLiteral("db/demo")});
    }

    // March 2014, consolidated or of one entity.
    static ContextoImpressao marco(int rgEntidade = kConsolidado, const QString& empresa = QString()) {
        return contextoDoMes(QStringLiteral("03 - MARÇO"), QStringLiteral("31 de Março de 2014"), rgEntidade,
                             empresa);
    }
    static ContextoImpressao camara() { return marco(kEntidade, QStringLiteral("2")); }
    static ContextoImpressao prefeitura() { return marco(kEntidade, QStringLiteral("1")); }

    // Prints a window of the monthly family for March (month in Tag) and returns its first preview.
    template <class T>
    std::optional<report::Document> imprime(const ContextoImpressao& c, T& relatorio) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        relatorio.Tag = 3;
        relatorio.SpeedButton1Click();
        if (documentos.empty())
            return std::nullopt;
        return documentos.front();
    }
    template <class T>
    std::optional<report::Document> imprime(const ContextoImpressao& c) {
        T relatorio(*servicos, c, nullptr);
        return imprime(c, relatorio);
    }

    // The financial balance of the month from its window, as a user prints it: the window takes the
    // chooser's month, the scope is chosen, "OK" prints.
    ListasBalancete imprimeFinanceiro(int mes, int escopo, const char* empresa) {
        const ContextoImpressao c = contextoDoMes(mes);
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        TFrmFinanceiro janela(*servicos, c, mes);
        janela.setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
        janela.show();
        EXPECT_EQ(janela.cbMesRef->currentIndex(), mes - 1);
        janela.setREntidadeItemIndex(escopo);
        janela.editempresa->setText(QString::fromLatin1(empresa));
        documentos.clear();
        ui::MessageBox::Recorder caixas;
        janela.BitBtn1Click();
        janela.close();
        EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'\n').toStdString();
        EXPECT_EQ(documentos.size(), 1u);
        return janela.listas();
    }

    // The chooser's ANEXO I of the month.
    ListasBalancete imprimeAnexoI(int mes, int escopo, const char* empresa) {
        const ContextoImpressao c = contextoDoMes(mes, escopo, QString::fromLatin1(empresa));
        TFrmMen_Anexo_I relatorio(*servicos, c, nullptr);
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
        EXPECT_EQ(documentos.size(), 1u);
        return relatorio.listas();
    }

    // The sum of a column, written with two decimals ("152400.00").
    static std::string soma(const ListaBalancete& lista, std::optional<Decimal> LinhaBalancete::*coluna) {
        Decimal s;
        for (const LinhaBalancete& l : lista)
            s += (l.*coluna).value_or(Decimal());
        return s.toString(2).toStdString();
    }
};

TEST_F(DemoBalancetes, TheBudgetAnnexesOfMarchPrintTheChambersPersonnelLineAndTheDecree) {
    const struct {
        const char* nome;
        Fabrica fabrica;
        ContextoImpressao contexto;
        std::map<QString, QStringList> textos;
    } casos[] = {
        // Ficha 10: 400.000,00 + 5.000,00 of January; commitments 8001 and 8002 in March.
        {"IV",
         fabrica<TFrmMen_Anexo_IV>(),
         camara(),
         {{"CATEC", {"3.1.90.11.00"}},
          {"ORCAMENTARIO", {"405.000,00"}},
          {"CRED_ESP", {"0,00"}},
          {"TOTAL", {"405.000,00"}},
          {"MES", {"15.500,00"}},
          {"REALIZADA", {"15.500,00"}},
          {"DIFERENCA", {"389.500,00"}},
          {"ppTotal4", {"15.500,00"}},
          {"ppTotal6", {"389.500,00"}}}},
        {"V",
         fabrica<TFrmMen_Anexo_V>(),
         camara(),
         {{"NEMPG", {"8001", "8002"}},
          {"TPEM", {"RD", "OR"}},
          {"DATAE", {"06/03/2014", "10/03/2014"}},
          {"NOME",
           {"COOPERATIVA DOS SERVIDORES DE VALE DO SOL", "COOPERATIVA DOS SERVIDORES DE VALE DO SOL"}},
          {"VADEM", {"12.000,00", "3.500,00"}},
          {"ppTotal", {"15.500,00"}}}},
        // The reserve 8001 is not paid; 8002 is, on 20/03.
        {"VI",
         fabrica<TFrmMen_Anexo_VI>(),
         camara(),
         {{"NEMPG", {"8002"}},
          {"DTPAG", {"20/03/2014"}},
          {"NOME_1", {"COOPERATIVA DOS SERVIDORES DE VALE DO SOL"}},
          {"VAPAG", {"3.500,00"}},
          {"ppRotGrupo1", {"Total PODER LEGISLATIVO"}},
          {"ppTotal", {"3.500,00"}}}},
        // Decree 30 of 12/03: 2.000,00 to ficha 1 (it has an allocation: supplementary), taken from ficha 2.
        {"VIII",
         fabrica<TFrmMen_Anexo_VIII>(),
         prefeitura(),
         {{"DECRETO", {"30", "30"}},
          {"DTLAN", {"12/03/2014", "12/03/2014"}},
          {"CATEC", {"3.3.90.39.00", "3.3.90.30.00"}},
          {"SUPLEMENTACAO", {"2.000,00", "0,00"}},
          {"ESPECIAL", {"0,00", "0,00"}},
          {"CANCELAMENTO", {"0,00", "2.000,00"}},
          {"IE", {"1", "0"}},
          {"ppTotal", {"2.000,00"}},
          {"ppTotal2", {"0,00"}},
          {"ppTotal3", {"2.000,00"}}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ui::MessageBox::Recorder caixas;
        ui::MessageBox::setNextAnswer(QMessageBox::No);  // Annex VI: no extra-budget payments
        servicos->VerificaAssinatura(caso.contexto.CodEMP,
                                     [](const QString&, const QString&) { return false; });
        documentos.clear();
        std::unique_ptr<RelatorioAnexo> r = caso.fabrica(*servicos, caso.contexto);
        r->Tag = 3;
        r->SpeedButton1Click();
        ASSERT_EQ(documentos.size(), 1u);
        const report::Document& doc = documentos.front();
        EXPECT_EQ(textos(doc, QStringLiteral("Periodo")),
                  QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
        for (const auto& [elemento, esperado] : caso.textos)
            EXPECT_EQ(textos(doc, elemento), esperado) << elemento.toStdString();
    }
}

TEST_F(DemoBalancetes, TheBudgetFollowUpShowsTheReservesOfMarch) {
    // "FICHA|DOTAC|ALTERMAIS|ALTERMENOS|SALDODOT|TOTRESERVA|EMPENHO|SALDO|LIQUIDADO|PAGO" on 31/03.
    const struct {
        const char* empresa;
        QStringList fichas;
        QStringList reservasPorUnidade;
    } casos[] = {
        // Reserve 8001 taken by the "RD" commitment 8001: it stays reserved; 8002 committed and paid.
        {"2", {"10|400000.00|5000.00||405000.00|12000.00|3500.00|389500.00|3500.00|3500.00"}, {"12.000,00"}},
        // Reserves 8101 (ficha 1) and 8102 (ficha 2) with the commitments, decrees and payments to 31/03.
        {"1",
         {"1|150000.00|12000.00||162000.00|12000.00|52200.00|97800.00|6000.00|6000.00",
          "2|300000.00||-12000.00|288000.00|4500.00|2800.00|280700.00|1000.00|900.00"},
         {"12.000,00", "4.500,00", "0,00"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.empresa);
        ContextoImpressao contexto;
        contexto.vsDataAssinatura = QStringLiteral("31 de Março de 2014");
        TFrmAcompOrc janela(*servicos, contexto);
        janela.setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
        janela.Dataref->setDate(QDate(2014, 3, 31));
        janela.setREntidadeItemIndex(kEntidade);
        janela.Editempresa->setText(QString::fromLatin1(caso.empresa));
        documentos.clear();
        ui::MessageBox::Recorder caixas;
        janela.BtnImprimirClick();
        EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'\n').toStdString();
        ASSERT_EQ(documentos.size(), 1u);
        QStringList fichas;
        for (const FichaAcompanhamento& f : janela.fichas())
            fichas << escrita(f);
        for (const QString& f : caso.fichas)
            EXPECT_TRUE(fichas.contains(f)) << f.toStdString() << "\n" << fichas.join(u'\n').toStdString();
        EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppSomaTOTRESERVA")), caso.reservasPorUnidade);
    }
}

// The financial balance printed from its window as a user does: both sides come to the same sums,
// in the month's column and in the total column. Worked out from the demo's rows:
// - city hall, March: revenue 7.300,00 (IPTU 3.500,00 less 200,00 given back, FPM 5.000,00 less its
//   1.000,00 deduction); commitments of the year 55.800,00 (51.800,00 in March), of which 6.800,00
//   paid in their own month and 900,00 (commitment 20 of February) in March; the carried-over
//   payment of 3.000,00; cash and banks 65.000,00 on 1 January, 61.600,00 on 31 March:
//   total 7.300,00 + 49.000,00 + 65.000,00 = 55.800,00 + 900,00 + 3.000,00 + 61.600,00 = 121.300,00;
//   March 7.300,00 + 45.300,00 - 300,00 (annulment of February's commitment 10) + 65.000,00 =
//   51.800,00 + 900,00 + 3.000,00 + 61.600,00 = 117.300,00;
// - city hall, April: the social-security contributions 6501, 6502 and 6503 committed (18.800,00),
//   12.300,00 of them paid in April from the account 34567-8 (61.600,00 - 12.300,00 = 49.300,00):
//   total 7.300,00 + (49.000,00 + 6.500,00) + 65.000,00 = 74.600,00 + 900,00 + 3.000,00 + 49.300,00 =
//   127.800,00; April 6.500,00 + 61.600,00 = 18.800,00 + 49.300,00 = 68.100,00;
// - chamber, March: commitments 15.500,00, 3.500,00 paid on 20/03 from its bank account; 19.100,00
//   on 1 January, 15.600,00 on 31 March: 12.000,00 + 19.100,00 = 15.500,00 + 15.600,00 = 31.100,00 in
//   both columns;
// - chamber, April: revenue 5.650,00 (the auction 3.800,00, the employer's contribution 1.250,00 and
//   the furniture sold to the health fund 600,00, intra-budgetary capital revenue); commitments
//   5.750,00, of which 5.050,00 paid in April; the transfer received 30.000,00 and the ISS withheld
//   450,00; the extra-budget payments 1.250,00 and 300,00; 45.100,00 on 30 April: total 5.650,00 +
//   (12.000,00 + 700,00) + 30.450,00 + 19.100,00 = 21.250,00 + 1.550,00 + 45.100,00 = 67.900,00;
//   April 5.650,00 + 700,00 + 30.450,00 + 15.600,00 = 5.750,00 + 1.550,00 + 45.100,00 = 52.400,00;
// - consolidated: the sum of both.
TEST_F(DemoBalancetes, TheFinancialBalanceHasBothSidesEqual) {
    const struct {
        const char* nome;
        int mes;
        int escopo;
        const char* empresa;
        const char* total;
        const char* doMes;
    } casos[] = {
        {"consolidado marco", 3, kConsolidado, "", "152400.00", "148400.00"},
        {"prefeitura marco", 3, kEntidade, "1", "121300.00", "117300.00"},
        {"camara marco", 3, kEntidade, "2", "31100.00", "31100.00"},
        {"consolidado abril", 4, kConsolidado, "", "195700.00", "120500.00"},
        {"prefeitura abril", 4, kEntidade, "1", "127800.00", "68100.00"},
        {"camara abril", 4, kEntidade, "2", "67900.00", "52400.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ListasBalancete listas = imprimeFinanceiro(caso.mes, caso.escopo, caso.empresa);
        ASSERT_FALSE(listas.receitas.isEmpty());
        ASSERT_FALSE(listas.despesas.isEmpty());
        EXPECT_EQ(soma(listas.receitas, &LinhaBalancete::TOTAL), caso.total);
        EXPECT_EQ(soma(listas.despesas, &LinhaBalancete::TOTAL), caso.total);
        EXPECT_EQ(soma(listas.receitas, &LinhaBalancete::MES), caso.doMes);
        EXPECT_EQ(soma(listas.despesas, &LinhaBalancete::MES), caso.doMes);
    }
}

// The chamber's budget revenue of April in the window, by two-digit code: the furniture sold to the
// health fund (8210, intra-budgetary capital revenue) is an intra-budgetary receipt beside the
// employer's contribution (7210.29); its 600,00 reaches the movement account 77010-1 as the
// auction's 3.800,00 does. Consolidated, the city hall adds its own revenue of categories 1 and 9.
TEST_F(DemoBalancetes, TheWindowCountsIntraBudgetCapitalRevenueWithTheIntraBudgetReceipts) {
    const QString capital = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS DE CAPITAL|");
    const QString intra = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS INTRA-ORÇAMENTÁRIAS|");
    const QStringList esperadas{
        capital + "22|ALIENAÇÃO DE BENS|0.00|3800.00|3800.00",
        intra + "72|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|1250.00|1250.00",
        intra + "82|ALIENAÇÃO DE BENS INTRA-ORÇAMENTÁRIA|0.00|600.00|600.00",
    };
    const struct {
        const char* nome;
        int escopo;
        const char* empresa;
    } casos[] = {{"camara", kEntidade, "2"}, {"consolidado", kConsolidado, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ListasBalancete listas = imprimeFinanceiro(4, caso.escopo, caso.empresa);
        QStringList linhas;
        for (const QString& l : escritas(listas.receitas)) {
            if (l.startsWith(capital) || l.startsWith(intra))
                linhas << l;
        }
        EXPECT_EQ(linhas, esperadas);
        // The print shows the line.
        ASSERT_EQ(documentos.size(), 1u);
        const QStringList impressos = documentos.front().texts();
        EXPECT_TRUE(impressos.contains(QStringLiteral("ALIENAÇÃO DE BENS INTRA-ORÇAMENTÁRIA")))
            << impressos.join(u'\n').toStdString();
        EXPECT_EQ(soma(listas.receitas, &LinhaBalancete::TOTAL),
                  soma(listas.despesas, &LinhaBalancete::TOTAL));
        EXPECT_EQ(soma(listas.receitas, &LinhaBalancete::MES), soma(listas.despesas, &LinhaBalancete::MES));
    }
}

// The chooser's monthly financial balance (ANEXO I): both sides come to the same total. Its unpaid
// line takes every commitment of the year not yet paid (the window's takes the month's own), and its
// opening balances are the postings of 1 January:
// - March: city hall 7.300,00 + (55.800,00 - 6.800,00 - 900,00) + 65.000,00 = 55.800,00 + 3.000,00 +
//   61.600,00 = 120.400,00; chamber 12.000,00 + 19.100,00 = 15.500,00 + 15.600,00 = 31.100,00;
// - April: city hall 7.300,00 + (74.600,00 - 20.000,00) + 65.000,00 = 74.600,00 + 3.000,00 +
//   49.300,00 = 126.900,00; chamber 3.800,00 + 1.250,00 + 600,00 + (21.250,00 - 8.550,00) +
//   30.450,00 + 19.100,00 = 21.250,00 + 1.550,00 + 45.100,00 = 67.900,00.
TEST_F(DemoBalancetes, TheMonthlyFinancialBalanceHasBothSidesEqual) {
    const struct {
        const char* nome;
        int mes;
        int escopo;
        const char* empresa;
        const char* total;
    } casos[] = {
        {"consolidado marco", 3, kConsolidado, "", "151500.00"},
        {"prefeitura marco", 3, kEntidade, "1", "120400.00"},
        {"camara marco", 3, kEntidade, "2", "31100.00"},
        {"consolidado abril", 4, kConsolidado, "", "194800.00"},
        {"prefeitura abril", 4, kEntidade, "1", "126900.00"},
        {"camara abril", 4, kEntidade, "2", "67900.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ListasBalancete listas = imprimeAnexoI(caso.mes, caso.escopo, caso.empresa);
        EXPECT_EQ(soma(listas.receitas, &LinhaBalancete::TOTAL), caso.total);
        EXPECT_EQ(soma(listas.despesas, &LinhaBalancete::TOTAL), caso.total);
    }
}

// Every month of the exercise, of each entity and consolidated, in both balances: what the demo's
// months show (and the months after them, which carry their balances) comes out even, as its
// postings are made.
TEST_F(DemoBalancetes, EveryMonthsFinancialBalancesHaveBothSidesEqual) {
    const struct {
        const char* nome;
        int escopo;
        const char* empresa;
    } escopos[] = {
        {"consolidado", kConsolidado, ""}, {"prefeitura", kEntidade, "1"}, {"camara", kEntidade, "2"}};
    for (int mes = 1; mes <= 12; ++mes) {
        for (const auto& e : escopos) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(e.nome).arg(mes).toStdString());
            const ListasBalancete anexo = imprimeAnexoI(mes, e.escopo, e.empresa);
            ASSERT_FALSE(anexo.despesas.isEmpty());
            EXPECT_EQ(soma(anexo.receitas, &LinhaBalancete::TOTAL),
                      soma(anexo.despesas, &LinhaBalancete::TOTAL));
            const ListasBalancete janela = imprimeFinanceiro(mes, e.escopo, e.empresa);
            ASSERT_FALSE(janela.despesas.isEmpty());
            EXPECT_EQ(soma(janela.receitas, &LinhaBalancete::TOTAL),
                      soma(janela.despesas, &LinhaBalancete::TOTAL));
            EXPECT_EQ(soma(janela.receitas, &LinhaBalancete::MES),
                      soma(janela.despesas, &LinhaBalancete::MES));
        }
    }
}

TEST_F(DemoBalancetes, TheCashTermOfMarch) {
    const struct {
        const char* empresa;
        Decimal saldo;
        const char* valor;
    } casos[] = {
        // Only the cash (ledger 3111) counts: 1.000,00 drawn on 05/03, 300,00 deposited on 25/03, 100,00
        // paid on 28/03 and given back on 31/03.
        {"1", Decimal(70000, 2), "R$700,00 ("},
        // The chamber's cash, untouched since 1 January; its bank accounts are not of ledger 3111.
        {"2", Decimal(10000, 2), "R$100,00 ("},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.empresa);
        const ContextoImpressao c = marco(kEntidade, QString::fromLatin1(caso.empresa));
        TFrmMen_Termo termo(*servicos, c, nullptr);
        const auto doc = imprime(c, termo);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(termo.saldo(), caso.saldo);
        const QStringList extenso = textos(*doc, QStringLiteral("EXTENSO"));
        ASSERT_EQ(extenso.size(), 1);
        EXPECT_TRUE(extenso.front().startsWith(QString::fromLatin1(caso.valor)))
            << extenso.front().toStdString();
        EXPECT_EQ(textos(*doc, QStringLiteral("Periodo")),
                  QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    }
}

TEST_F(DemoBalancetes, TheExpenseByElementOfTheChamber) {
    const auto doc = imprime<TFRM_Mensal_DespElem>(camara());
    ASSERT_TRUE(doc.has_value());
    const QStringList somas{"VEMP", "VLIQ", "LIQAPAGAR", "NLIQAPAGAR", "VAPG"};
    // 8001 committed (12.000,00, not liquidated), 8002 committed, liquidated and paid (3.500,00).
    EXPECT_EQ(
        linhasDe(*doc, nomes(QStringLiteral("pp4"), somas, {"ppCodigo4", "ppNome4"})),
        QStringList{"3.1.90.11.00 | VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL | 15.500,00 | 3.500,00 | "
                    "0,00 | 12.000,00 | 3.500,00"});
    EXPECT_EQ(linhasDe(*doc, nomes(QStringLiteral("ppTotal"), somas, {"ppRotuloTotal"})),
              QStringList{"TOTAL: | 15.500,00 | 3.500,00 | 0,00 | 12.000,00 | 3.500,00"});
}

TEST_F(DemoBalancetes, TheAnnualAverageOfMarch) {
    const struct {
        const char* nome;
        ContextoImpressao contexto;
        QMessageBox::StandardButton tipo;
        QStringList elementos;
        QStringList linhas;
        const char* elementoTotal;
        const char* total;
    } casos[] = {
        // Ficha 10: 15.500,00 to March, times 12 over 3.
        {"despesa da camara",
         camara(),
         QMessageBox::Yes,
         {"FICHA1", "CATEC1", "EMPRESA1", "VALOR1"},
         {"10 | 3.1.90.11.00 | 2 | 62.000,00"},
         "ppTotal1",
         "62.000,00"},
        // IPTU 3.500,00 less 200,00 given back; FPM 5.000,00; its FUNDEB deduction -1.000,00.
        {"receita da prefeitura",
         prefeitura(),
         QMessageBox::No,
         {"FICHA", "CODRE", "EMPRESA", "VALOR"},
         {"1 | 1112.02.00.00 | 1 | 13.200,00", "2 | 1721.01.02.00 | 1 | 20.000,00",
          "21 | 9517.21.01.02 | 1 | -4.000,00"},
         "ppTotal",
         "29.200,00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ui::MessageBox::Recorder caixas;
        ui::MessageBox::setNextAnswer(caso.tipo);
        TFrmMediaFicha media(*servicos, caso.contexto, nullptr);
        const auto doc = imprime(caso.contexto, media);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(linhasDe(*doc, caso.elementos), caso.linhas);
        EXPECT_EQ(textos(*doc, QString::fromLatin1(caso.elementoTotal)), QStringList{caso.total});
    }
}

TEST_F(DemoBalancetes, TheOtherAnalysesPrintWithContent) {
    const QStringList detalhe{"CODIGO", "NOME", "ATUAL", "PPerce"};
    const struct {
        const char* nome;
        std::function<std::optional<report::Document>()> imprime;
        QStringList elementos;
    } casos[] = {
        {"saude", [&] { return imprime<TFrmMen_Saude_I>(marco()); }, detalhe},
        {"ensino", [&] { return imprime<TFrm_Ensino_212>(marco()); }, detalhe},
        {"fundeb", [&] { return imprime<TFrm_Ensino_FUNDEF>(marco()); }, detalhe},
        {"disponivel", [&] { return imprime<TFRMDISPONIVEL>(marco()); }, {"ppCodigo1", "ppCodigo2"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto doc = caso.imprime();
        ASSERT_TRUE(doc.has_value());
        EXPECT_FALSE(textos(*doc, QStringLiteral("ppTitulo")).join(QString()).isEmpty());
        EXPECT_FALSE(linhasDe(*doc, caso.elementos).isEmpty()) << report::dumpText(*doc).toStdString();
    }
}

TEST_F(DemoBalancetes, TheExpenseListingOfMay) {
    // The city hall's budget commitments of May: 31 to 34 (83_listagem_despesa.sql) and 50 and 51
    // (62_cadastros.sql, 12.000,00 and 4.200,00; 51 liquidated 1.000,00 + 800,00 + 1.200,00 + 1.000,00
    // + 200,00 less the 200,00 annulled).
    const struct {
        EstagioDespesa tipo;
        const char* titulo;
        QStringList empenhos;
        const char* total;
    } casos[] = {
        // 1.200,50 + 350,00 + 5.000,00 + 900,00 + 12.000,00 + 4.200,00
        {EstagioDespesa::Empenhado,
         "EMPENHOS DE 01/05/2014 A 31/05/2014",
         {"00031", "00032", "00033", "00034", "00050", "00051"},
         "23.650,50"},
        // 700,25 + 500,25 + 350,00 + 4.000,00
        {EstagioDespesa::Liquidado,
         "EMPENHOS LIQUIDADOS DE 01/05/2014 A 31/05/2014",
         {"00031", "00032", "00051"},
         "5.550,50"},
        // 400,00 + 300,25 + 350,00
        {EstagioDespesa::Pago, "EMPENHOS PAGOS DE 01/05/2014 A 31/05/2014", {"00031", "00032"}, "1.050,25"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        ListagemDespesa listagem(*servicos, QStringLiteral("FrmEmpPorCod"));
        EscolhasListagem e;
        e.tipo = caso.tipo;
        e.dataInicial = QDate(2014, 5, 1);
        e.dataFinal = QDate(2014, 5, 31);
        e.escopo = EscopoListagem::Entidade;
        e.empresa = QStringLiteral("1");
        OpcoesListagem o;
        o.dataInicialTexto = QStringLiteral("01/05/2014");
        o.dataFinalTexto = QStringLiteral("31/05/2014");
        documentos.clear();
        ui::MessageBox::Recorder caixas;
        EXPECT_TRUE(listagem.imprime(e, o, nullptr, nullptr)) << caixas.texts().join(u'\n').toStdString();
        setDmRelatorios(nullptr);
        ASSERT_EQ(documentos.size(), 1u);
        const report::Document& doc = documentos.front();
        EXPECT_EQ(textos(doc, QStringLiteral("tit")), QStringList{caso.titulo});
        QStringList empenhos = textos(doc, QStringLiteral("ppNempg"));
        empenhos.removeDuplicates();
        empenhos.sort();
        EXPECT_EQ(empenhos, caso.empenhos);
        EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{caso.total})
            << report::dumpText(doc).toStdString();
    }
}

}  // namespace
