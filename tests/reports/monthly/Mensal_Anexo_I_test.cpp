// The monthly financial balance of the chooser on the fixture's works secretariat (entity 7): the
// two line lists of January, March and December, a vínculo, a group, an empty month, the budget
// side's edges (extra-budgetary fichas with a revenue code or a function, a commitment of the day
// before the month), and the printed sections (group headings, "Total " footers, blank zeros, one
// section per page run, signatures under the expenses) with one PDF read back with pdftotext.
#include "../AnexoTestSupport.h"
#include "../BalancetesTestSupport.h"

#include "platform/report/TextDump.h"
#include "platform/report/ui/PreviewWindow.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/monthly/Mensal_Anexo_I.h"

#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// The four pipes after the title leave the second and third group levels and the code empty. A
// balance line therefore has the same eight fields as a budget line:
// group1|group2|group3|code|name|previous|month|total.
const QString kAnt = QStringLiteral("SALDOS DO EXERCÍCIO ANTERIOR||||");
const QString kSeg = QStringLiteral("SALDOS PARA O MÊS SEGUINTE||||");

// Builds the six expected lines of a balance section in the fixed account order. The month amount
// is taken from meses by position, and positions past its end give an empty field. Only the sixth
// line, BANCO CONTA VINCULADA, carries the section total. Example: saldos(kAnt, {"500.00",
// "1000.00"}, "1500.00") gives CAIXA 500.00 and BANCO CONTA MOVIMENTO 1000.00, then four lines
// with an empty month, the last ending in 1500.00.
QStringList saldos(const QString& titulo, const QStringList& meses, const QString& total) {
    const char* const nomes[] = {"CAIXA",
                                 "BANCO CONTA MOVIMENTO",
                                 "BANCO CONTA ESPECIAL",
                                 "APLICAÇÕES FINANCEIRAS",
                                 "OUTRAS DISPONIBILIDADES",
                                 "BANCO CONTA VINCULADA"};
    QStringList out;
    // The count of six matches the six entries of nomes; a seventh account name would be ignored
    // unless this bound changes too.
    for (int i = 0; i < 6; ++i)
        out << titulo + QString::fromUtf8(nomes[i]) + QStringLiteral("||") + meses.value(i) + u'|' +
                   (i == 5 ? total : QString());
    return out;
}

// Shared by AnexoIBordas, which reuses these helpers and extends the fixture data.
class AnexoIBalancete : public ReportsTest {
  protected:
    // Runs once per suite, so every test reads the same data. base.sql is loaded before
    // balancete.sql.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/balancete.sql"));
    }

    ContextoImpressao contexto(int mes) const { return contextoDoMes(mes); }
    // The code is passed through as typed. The March case uses "0007" where the other cases use
    // "7", and the group over "(7,8) " repeats the March figures of entity 7 except where entity 8
    // adds to them.
    ContextoImpressao entidade(int mes, const QString& codigo) const {
        return contextoDoMes(mes, kEntidade, codigo);
    }

    // Makes the signature check answer false for the context's company, then builds the report
    // with the month in Tag and presses its print button. It copies the report's two line lists
    // out on request. One document is expected. If none was produced, an empty Document is
    // returned so the caller's assertions fail instead of reading past the end.
    report::Document imprime(const ContextoImpressao& c, int mes, ListasBalancete* listas = nullptr) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        // Cleared first so that only the document of this click is counted and returned, not one
        // left by an earlier call in the same test.
        documentos.clear();
        TFrmMen_Anexo_I relatorio(*servicos, c, nullptr);
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
        // Optional; callers that only look at the printed document pass nullptr.
        if (listas)
            *listas = relatorio.listas();
        EXPECT_EQ(documentos.size(), 1u);
        // Guards against an empty documentos, which EXPECT_EQ above does not stop.
        return documentos.empty() ? report::Document() : documentos.front();
    }
};

// Each case pins both written line lists and checks that the two sections fall on separate pages
// in order.
TEST_F(AnexoIBalancete, TheLinesOfEachCase) {
    ContextoImpressao vinculo = contexto(3);
    // Vínculo group 002 and code 010 restrict every statement; compare the March entity case
    // without them.
    vinculo.EdVingrupo = QStringLiteral("002");
    vinculo.EdVinCodigo = QStringLiteral("010");
    ContextoImpressao grupo = contexto(3);
    grupo.RgEntidade = kGrupo;
    // The group is selected by EdtGrupo, and its member entities come from CodEMPRESAS. NomeGrupo
    // is what TipoRelatorio must print, checked at the end of the loop.
    grupo.EdtGrupo = QStringLiteral("3");
    grupo.CodEMPRESAS = QStringLiteral("(7,8) ");
    grupo.NomeGrupo = QStringLiteral("OBRAS E ÁGUA");
    // Prefixes of the written lines. "->" is the first group level, and the second and third
    // levels follow. An empty field means no heading at that level: the functions have no third
    // level, and the unpaid line has neither a third level nor a code.
    const QString corr = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS CORRENTES|");
    const QString cap = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS DE CAPITAL|");
    const QString ded = QStringLiteral("->|ORÇAMENTÁRIA|DEDUÇÕES|");
    const QString apagar = QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|||DESPESA ORCAM. DO EXERCICIO A PAGAR|");
    const QString dep = QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|DEPÓSITOS|411|CONSIGNAÇÕES - INSS|");
    const QString fun = QStringLiteral("->|ORÇAMENTÁRIA||");
    const QString extra = QStringLiteral("->|EXTRA-ORÇAMENTÁRIA||211|SECRETARIA DE OBRAS|");
    // In each line the total is previous plus month: March's RECEITA TRIBUTÁRIA gives 300 + 300 =
    // 600, and December's URBANISMO gives 1400 + 250 = 1650. A next-month balance total sums the
    // account amounts: March has 580 + 2749.50 + 0 = 3329.50, and December adds 700.00 in the
    // linked account for 4029.50.
    const struct {
        const char* nome;
        ContextoImpressao contexto;
        int mes;
        QStringList receitas;
        QStringList despesas;
    } casos[] = {
        // January: the postings of 1 January are the opening balances; the expenses' previous column
        // holds the commitment of 1 January.
        {"janeiro", entidade(1, QStringLiteral("7")), 1,
         QStringList{corr + "1100.00.00.00|RECEITA TRIBUTÁRIA|0.00|100.00|100.00",
                     corr + "1700.00.00.00|TRANSFERÊNCIAS CORRENTES|0.00|0.00|0.00",
                     corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|0.00|0.00",
                     cap + "2400.00.00.00|TRANSFERÊNCIAS DE CAPITAL|0.00|0.00|0.00",
                     cap + "8100.00.00.00|OPERAÇÕES DE CRÉDITO INTRA|0.00|0.00|0.00",
                     ded + "9000.00.00.00|DEDUÇÕES DA RECEITA|0.00|0.00|0.00", apagar + "0.00|0.00|0.00"} +
             saldos(kAnt, {"500.00", "1000.00"}, "1500.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|0.00|0.00|0.00", fun + "10|SAÚDE|0.00|0.00|0.00",
                     fun + "15|URBANISMO|1000.00|0.00|1000.00"} +
             saldos(kSeg, {"500.00", "1000.00"}, "1500.00")},
        // March: a cash posting without debit (200,00) and one without credit (120,00) count.
        {"marco", entidade(3, QStringLiteral("0007")), 3,
         QStringList{corr + "1100.00.00.00|RECEITA TRIBUTÁRIA|300.00|300.00|600.00",
                     corr + "1700.00.00.00|TRANSFERÊNCIAS CORRENTES|0.00|1000.00|1000.00",
                     corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|70.00|70.00",
                     cap + "2400.00.00.00|TRANSFERÊNCIAS DE CAPITAL|0.00|5000.00|5000.00",
                     cap + "8100.00.00.00|OPERAÇÕES DE CRÉDITO INTRA|0.00|80.00|80.00",
                     ded + "9000.00.00.00|DEDUÇÕES DA RECEITA|0.00|-200.00|-200.00",
                     apagar + "500.00|1100.00|1600.00", dep + "30.00|150.00|180.00"} +
             saldos(kAnt, {"500.00", "1000.00"}, "1500.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|0.00|2300.00|2300.00", fun + "10|SAÚDE|0.00|0.00|0.00",
                     fun + "15|URBANISMO|1500.00|-100.00|1400.00", extra + "0.00|150.00|150.00"} +
             saldos(kSeg, {"580.00", "2749.50", "0.00"}, "3329.50")},
        {"dezembro", entidade(12, QStringLiteral("7")), 12,
         QStringList{corr + "1100.00.00.00|RECEITA TRIBUTÁRIA|600.00|50.00|650.00",
                     corr + "1700.00.00.00|TRANSFERÊNCIAS CORRENTES|1000.00|0.00|1000.00",
                     corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|70.00|0.00|70.00",
                     cap + "2400.00.00.00|TRANSFERÊNCIAS DE CAPITAL|5000.00|0.00|5000.00",
                     cap + "8100.00.00.00|OPERAÇÕES DE CRÉDITO INTRA|80.00|0.00|80.00",
                     ded + "9000.00.00.00|DEDUÇÕES DA RECEITA|-200.00|0.00|-200.00",
                     apagar + "900.00|250.00|1150.00", dep + "180.00|0.00|180.00"} +
             saldos(kAnt, {"500.00", "1000.00"}, "1500.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|2300.00|0.00|2300.00", fun + "10|SAÚDE|0.00|0.00|0.00",
                     fun + "15|URBANISMO|1400.00|250.00|1650.00", extra + "150.00|0.00|150.00"} +
             saldos(kSeg, {"580.00", "2749.50", "0.00", "", "", "700.00"}, "4029.50")},
        // Vínculo 002/010 on every statement: functions without commitments of it vanish.
        {"vinculo", vinculo, 3,
         QStringList{cap + "2400.00.00.00|TRANSFERÊNCIAS DE CAPITAL|0.00|5000.00|5000.00",
                     apagar + "0.00|1400.00|1400.00"} +
             saldos(kAnt, {}, "0.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|0.00|2300.00|2300.00"} + saldos(kSeg, {"", "", "0.00"}, "0.00")},
        // The group sums its two entities only.
        {"grupo", grupo, 3,
         QStringList{corr + "1100.00.00.00|RECEITA TRIBUTÁRIA|300.00|340.00|640.00",
                     corr + "1700.00.00.00|TRANSFERÊNCIAS CORRENTES|0.00|1000.00|1000.00",
                     corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|70.00|70.00",
                     cap + "2400.00.00.00|TRANSFERÊNCIAS DE CAPITAL|0.00|5000.00|5000.00",
                     cap + "8100.00.00.00|OPERAÇÕES DE CRÉDITO INTRA|0.00|80.00|80.00",
                     ded + "9000.00.00.00|DEDUÇÕES DA RECEITA|0.00|-200.00|-200.00",
                     apagar + "500.00|1100.00|1600.00", dep + "30.00|150.00|180.00"} +
             saldos(kAnt, {"500.00", "1000.00"}, "1500.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|0.00|2300.00|2300.00", fun + "10|SAÚDE|0.00|400.00|400.00",
                     fun + "15|URBANISMO|1500.00|-100.00|1400.00", extra + "0.00|150.00|150.00"} +
             saldos(kSeg, {"580.00", "2749.50", "0.00"}, "3329.50")},
        // A month without movement of an entity without data: the unpaid line, the functions with
        // blank amounts and the six lines of each balance section.
        {"vazio", entidade(2, QStringLiteral("2")), 2,
         QStringList{apagar + "0.00|0.00|0.00"} + saldos(kAnt, {}, "0.00"),
         QStringList{fun + "04|ADMINISTRAÇÃO|0.00|0.00|0.00", fun + "10|SAÚDE|0.00|0.00|0.00",
                     fun + "15|URBANISMO|0.00|0.00|0.00"} +
             saldos(kSeg, {}, "0.00")},
    };
    for (const auto& caso : casos) {
        // Labels every failure inside the loop with the case name.
        SCOPED_TRACE(caso.nome);
        ListasBalancete listas;
        const report::Document doc = imprime(caso.contexto, caso.mes, &listas);
        // Whole lists are compared, so the order, the count and every field of every line matter.
        EXPECT_EQ(escritas(listas.receitas), caso.receitas);
        EXPECT_EQ(escritas(listas.despesas), caso.despesas);
        // Both sections print, receipts first, each from a page of its own.
        const QVector<Colocado> legendas = colocados(doc, QStringLiteral("ppLegenda"));
        const QVector<Colocado> legendas1 = colocados(doc, QStringLiteral("ppLegenda1"));
        ASSERT_FALSE(legendas.isEmpty());
        ASSERT_FALSE(legendas1.isEmpty());
        // The last receipt caption lies on an earlier page than the first expense caption, so
        // receipts come first and never share a page with expenses.
        EXPECT_LT(legendas.back().pagina, legendas1.front().pagina);
        // The group name shows only when a group is chosen; an entity print leaves TipoRelatorio
        // empty.
        EXPECT_EQ(textos(doc, QStringLiteral("TipoRelatorio")).join(QString()),
                  caso.contexto.RgEntidade == kGrupo ? QStringLiteral("OBRAS E ÁGUA") : QString());
    }
}

TEST_F(AnexoIBalancete, TheMarchPrint) {
    // Signature data for entity 7, whose left name must print and whose centre name must not.
    gravaAssinatura(QStringLiteral("7"), true, false, true);
    ContextoImpressao c = entidade(3, QStringLiteral("7"));
    c.RegiaoESQ = c.RegiaoDIR = true;
    const report::Document doc = imprime(c, 3);
    // Two pages: the receipts section and the expenses section.
    ASSERT_EQ(doc.pageCount(), 2);
    const QString titulo = QStringLiteral("TCE MS - ANEXO I - BALANCETE FINANCEIRO");
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo")), QStringList{titulo});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")), QStringList{titulo});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")),
              QStringList{QStringLiteral("SECRETARIA MUNICIPAL DE OBRAS")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo1")),
              QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppLegenda")), QStringList{QStringLiteral("R E C E I T A")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppLegenda1")), QStringList{QStringLiteral("D E S P E S A")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna1")),
              QStringList{QStringLiteral("Acumulado Anterior")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna2")),
              QStringList{QStringLiteral("Movimento do Mes")});

    // "->" is no heading; every other group value is.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabGrupo1")),
              QStringList{QStringLiteral("SALDOS DO EXERCÍCIO ANTERIOR")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabGrupo2")),
              (QStringList{QStringLiteral("ORÇAMENTÁRIA"), QStringLiteral("EXTRA-ORÇAMENTÁRIA")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabGrupo3")),
              (QStringList{QStringLiteral("RECEITAS CORRENTES"), QStringLiteral("RECEITAS DE CAPITAL"),
                           QStringLiteral("DEDUÇÕES"), QStringLiteral("DEPÓSITOS")}));
    // Footers: "Total " + the value, hidden for an empty value.
    EXPECT_EQ(
        textos(doc, QStringLiteral("ppRotGrupo1")),
        (QStringList{QStringLiteral("Total ->"), QStringLiteral("Total SALDOS DO EXERCÍCIO ANTERIOR")}));
    EXPECT_EQ(
        textos(doc, QStringLiteral("ppRotGrupo3")),
        (QStringList{QStringLiteral("Total RECEITAS CORRENTES"), QStringLiteral("Total RECEITAS DE CAPITAL"),
                     QStringLiteral("Total DEDUÇÕES"), QStringLiteral("Total DEPÓSITOS")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotGrupo11")),
              (QStringList{QStringLiteral("Total ->"), QStringLiteral("Total SALDOS PARA O MÊS SEGUINTE")}));
    // Total RECEITAS CORRENTES is 600 + 1000 + 70 = 1670, and its month column is 300 + 1000 + 70
    // = 1370.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma3TOTAL")).value(0), QStringLiteral("1.670,00"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma3MES")).value(0), QStringLiteral("1.370,00"));
    // The "->" receipts total: 1670 + 5080 capital − 200 deductions + 1600 unpaid + 180 deposits =
    // 8330. The second value is the previous-year balances.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma1TOTAL")),
              (QStringList{QStringLiteral("8.330,00"), QStringLiteral("1.500,00")}));
    // The receipts grand total is 8330 + 1500 = 9830. The expenses grand total is 2300 + 0 + 1400
    // + 150 in functions and extra lines, plus the 3329.50 of next-month balances, giving 7179.50.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotalGeral")), QStringList{QStringLiteral("9.830,00")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotalGeral1")), QStringList{QStringLiteral("7.179,50")});

    // Zeros print blank: the previous column of the FPM line, every amount of the health function.
    const QStringList anteriores = textos(doc, QStringLiteral("ppAnterior"));
    // The first two receipt lines are RECEITA TRIBUTÁRIA, with 300 previous, and TRANSFERÊNCIAS
    // CORRENTES, whose previous is 0.00 and so prints blank.
    EXPECT_EQ(anteriores.value(0), QStringLiteral("300,00"));
    EXPECT_TRUE(anteriores.value(1).isEmpty());
    // In the expense totals, SAÚDE's 0.00 prints blank between ADMINISTRAÇÃO and URBANISMO.
    const QStringList totaisDespesa = textos(doc, QStringLiteral("ppTotal1"));
    EXPECT_EQ(totaisDespesa.value(0), QStringLiteral("2.300,00"));
    EXPECT_TRUE(totaisDespesa.value(1).isEmpty());
    EXPECT_EQ(totaisDespesa.value(2), QStringLiteral("1.400,00"));
    // Expense month values run 04, 10, 15, the extra-budgetary line, then CAIXA, so index 4 is
    // CAIXA's next-month balance.
    EXPECT_EQ(textos(doc, QStringLiteral("ppMes1")).value(4), QStringLiteral("580,00"));

    // Signatures under the expenses only; the footer's print date hidden without CheckData.
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    EXPECT_EQ(colocados(doc, QStringLiteral("ppDataAssinatura")).value(0).pagina, 2);
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeESQ")), QStringList{QStringLiteral("NOME ESQUERDA")});
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppNomeCEN")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("ppDataRodape")).isEmpty());

    // The text dump: the caption of each section above its column titles.
    const QString dump = report::dumpText(doc);
    // On failure the whole dump is printed to show what was placed.
    EXPECT_TRUE(dump.contains(QStringLiteral("\tppLegenda\t"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("\tCONSIGNAÇÕES - INSS")));
    EXPECT_FALSE(dump.contains(QStringLiteral("\tppCabGrupo1\t0.0\t")));
}

TEST_F(AnexoIBalancete, TheChooserRowPrintsWithTheMonth) {
    // The first row of the chooser's balancete list is this annex, and it opens a window rather
    // than acting directly.
    const LinhaAnexo& linha = linhasBalancetes().at(0);
    EXPECT_EQ(linha.caption, QStringLiteral("ANEXO I - Balancete Financeiro"));
    ASSERT_EQ(linha.acao, AcaoLinha::Janela);
    ContextoImpressao c = entidade(3, QStringLiteral("7"));
    // Set before the row runs, as imprime does, so the signature check gives the same answer on
    // this path.
    servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
    linha.janela(*servicos, c, 3, nullptr, {});
    ASSERT_EQ(documentos.size(), 1u);
    // The row's month argument reaches the report: the expenses grand total equals March's
    // 7.179,50.
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppTotalGeral1")),
              QStringList{QStringLiteral("7.179,50")});
}

TEST_F(AnexoIBalancete, ThePdfReadBack) {
    const report::Document doc = imprime(entidade(3, QStringLiteral("7")), 3);
    QTemporaryDir dir;
    // A copy of the first preview options, not maximised.
    report::PreviewOptions o = opcoes.front();
    o.maximised = false;
    report::PreviewWindow preview(doc, o);
    preview.show();
    const QString pdf = dir.filePath(QStringLiteral("anexo1.pdf"));
    // Sets the name the next file dialog answers with, so the export writes inside the temporary
    // directory, which is removed when dir leaves scope.
    ui::FileDialog::setNextFileName(pdf);
    ASSERT_TRUE(preview.exportPdf());
    // pdftotext with -layout keeps the columns on their lines and writes to standard output ("-"),
    // which executa returns as text.
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("TCE MS - ANEXO I - BALANCETE FINANCEIRO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R E C E I T A")));
    EXPECT_TRUE(texto.contains(QStringLiteral("D E S P E S A")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total RECEITAS CORRENTES")));
    // The Brazilian-formatted BANCO CONTA MOVIMENTO next-month balance must survive into the PDF
    // text.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.749,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total ->")));
}

// Over reports/balancete_bordas.sql: the ISS deposit 412 with a tax revenue code, the extra-budgetary
// lines 212 (function 15, a carried-over commitment of 1.650,00) and 213 (function 08, its only line),
// and the administration's commitment 310 of 28/02 (150,00).
class AnexoIBordas : public AnexoIBalancete {
  protected:
    static void SetUpTestSuite() {
        // The edge fixture is added on top of the parent's data, after base.sql and balancete.sql.
        AnexoIBalancete::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/balancete_bordas.sql"));
    }
};

TEST_F(AnexoIBordas, BudgetLinesOnlyAndTheDayBeforeTheMonthInThePreviousColumn) {
    ListasBalancete listas;
    imprime(entidade(3, QStringLiteral("7")), 3, &listas);
    // Keeps the written lines that start with the prefix, in their list order, so a check ignores
    // the other sections.
    auto comecando = [](const ListaBalancete& lista, const QString& prefixo) {
        QStringList out;
        for (const QString& l : escritas(lista)) {
            if (l.startsWith(prefixo))
                out << l;
        }
        return out;
    };
    // The ISS collected (25,00) is a deposit, no tax revenue.
    const QString corr = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS CORRENTES|");
    // These are the same three lines as in the March case. The ISS deposit 412 carries a tax
    // revenue code, yet its 25,00 does not raise RECEITA TRIBUTÁRIA.
    EXPECT_EQ(comecando(listas.receitas, corr),
              (QStringList{corr + "1100.00.00.00|RECEITA TRIBUTÁRIA|300.00|300.00|600.00",
                           corr + "1700.00.00.00|TRANSFERÊNCIAS CORRENTES|0.00|1000.00|1000.00",
                           corr + "7200.00.00.00|CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS|0.00|70.00|70.00"}));
    const QString dep = QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|DEPÓSITOS|");
    // The ISS appears only here, with 25,00 in the month column and nothing previous.
    EXPECT_EQ(comecando(listas.receitas, dep),
              (QStringList{dep + "411|CONSIGNAÇÕES - INSS|30.00|150.00|180.00",
                           dep + "412|ISSQN|0.00|25.00|25.00"}));
    // Urbanism without the carried-over commitment, no function 08; 310 of 28/02 before March.
    const QString fun = QStringLiteral("->|ORÇAMENTÁRIA||");
    // ADMINISTRAÇÃO gains 150 previous from commitment 310 of 28/02, for 150 + 2300 = 2450.
    // URBANISMO stays 1400 despite ficha 212's carried-over 1.650,00, and function 08, fed only by
    // 213, has no line.
    EXPECT_EQ(comecando(listas.despesas, fun),
              (QStringList{fun + "04|ADMINISTRAÇÃO|150.00|2300.00|2450.00", fun + "10|SAÚDE|0.00|0.00|0.00",
                           fun + "15|URBANISMO|1500.00|-100.00|1400.00"}));
}

}  // namespace
