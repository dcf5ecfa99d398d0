// The "Financeiro" window on the offscreen platform over the fixture's works secretariat (entity 7):
// its lines in March with and without reserve commitments, the refusals, the empty group, the
// revenue-title warning, the header of the scope (entity 1001, an entity printed under the
// installation's name, a consolidated print with a code left in the edit), a quoted vínculo, the
// two sides printed on one page, and the edges of the budget side (extra-budgetary fichas with a
// revenue code or a function, commitments of the month's first day and of the day before it).
#include "../BalancetesTestSupport.h"
#include "../ReportsTestSupport.h"

#include "platform/report/TextDump.h"
#include "platform/report/ui/PreviewWindow.h"
#include "reports/balances/Financeiro.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/lookups/LocalizaVinculo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Leading fields of the escrita lines: the "->" mark, the section and, for budget revenue, the
// heading. kFun's empty heading marks the expense lines by function.
const QString kCorr = QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS CORRENTES|");
const QString kExtra = QStringLiteral("->|EXTRA-ORÇAMENTÁRIA|");
const QString kFun = QStringLiteral("->|ORÇAMENTÁRIA||");

// The lines that begin with the prefix.
QStringList comecando(const QStringList& linhas, const QString& prefixo) {
    QStringList out;
    for (const QString& l : linhas) {
        if (l.startsWith(prefixo))
            out << l;
    }
    return out;
}

// Fixture with one window per test, built for March and shown, with every modal dialog recorded by
// class name and rejected.
class Financeiro : public ReportsTest {
  protected:
    // A database of its own, base.sql then balancete.sql. FinanceiroBordas calls this and then
    // adds its own fixture.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/balancete.sql"));
    }
    void SetUp() override {
        ReportsTest::SetUp();
        contexto.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        contexto.RegiaoESQ = true;
        servicos->VerificaAssinatura(QStringLiteral("0"),
                                     [](const QString&, const QString&) { return false; });
        // Built with 3, which leaves cbMesRef on index 2, as the second test checks.
        janela = std::make_unique<TFrmFinanceiro>(*servicos, contexto, 3);
        // Records each dialog's class name before rejecting it, so AQuotedVinculoIsTextNotSql can
        // tell which search opened.
        janela->setModalRunner([this](QDialog& d) {
            modais << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        // Shown so that isVisible can be checked after a print.
        janela->show();
    }
    void TearDown() override {
        janela.reset();
        ReportsTest::TearDown();
    }
    // Index 1 is the entity scope (the refusal cases use 0 for consolidated and 2 for group).
    // Leaving the edit resolves the code as a user's exit would.
    void entidade(const QString& codigo) {
        janela->setREntidadeItemIndex(1);
        janela->editempresa->setText(codigo);
        janela->editempresaExit();
    }
    // Every print is expected to give one document. A default Document is returned when none came,
    // so callers can go on without indexing an empty list.
    report::Document imprime() {
        documentos.clear();
        janela->BitBtn1Click();
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.empty() ? report::Document() : documentos.front();
    }

    ContextoImpressao contexto;
    std::unique_ptr<TFrmFinanceiro> janela;
    QStringList modais;
};

TEST_F(Financeiro, MarchWithAndWithoutReserves) {
    // Revenue lines shared by both cases. The last field is the sum of the two before it: 300.00 +
    // 300.00 = 600.00 for the tax revenue, and 0.00 - 200.00 for the deductions.
    const QStringList receitas{
        kCorr + "11|RECEITA TRIBUTÁRIA|300.00|300.00|600.00",
        kCorr + "17|TRANSFERÊNCIAS CORRENTES|0.00|1000.00|1000.00",
        QStringLiteral(
            "->|ORÇAMENTÁRIA|RECEITAS DE CAPITAL|24|TRANSFERÊNCIAS DE CAPITAL|0.00|5000.00|5000.00"),
        QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS INTRA-ORÇAMENTÁRIAS|72|CONTRIBUIÇÕES "
                       "INTRA-ORÇAMENTÁRIAS|0.00|70.00|70.00"),
        // Intra-budgetary capital revenue (ficha 406, 8110) beside the current.
        QStringLiteral("->|ORÇAMENTÁRIA|RECEITAS INTRA-ORÇAMENTÁRIAS|81|OPERAÇÕES DE CRÉDITO "
                       "INTRA|0.00|80.00|80.00"),
        QStringLiteral("->|ORÇAMENTÁRIA|DEDUÇÕES|90|DEDUÇÕES DA RECEITA|0.00|-200.00|-200.00"),
    };
    const QStringList saldoAnterior{
        QStringLiteral("SALDO ANTERIOR||||CAIXA|500.00|700.00|500.00"),
        QStringLiteral("SALDO ANTERIOR||||BANCOS CONTA MOVIMENTO|1000.00|1000.00|1000.00")};
    // Prefix of the closing cash lines on the expense side.
    const QString seguinte = QStringLiteral("SALDOS PARA O MÊS SEGUINTE||||");
    // The administration's commitment 303 of 01/03 (2.000,00) is March's, beside the reserve 304.
    const struct {
        // Ticking che adds 300.00 to the administration (2000.00 to 2300.00) and 200.00 to the
        // month's unpaid budget expense (1200.00 to 1400.00); the other lines stay as they are.
        const char* nome;
        bool reservas;
        QStringList receitas;
        QStringList despesas;
    } casos[] = {
        {"com reservas", true,
         receitas +
             QStringList{kExtra + "||DESPESA ORCAM. DO EXERCICIO A PAGAR|500.00|1400.00|1900.00",
                         kExtra + "||ANULAÇÃO EMP DE MESES ANTERIORES|0.00|-100.00|-100.00",
                         kExtra + "DEPÓSITOS E CONSIGNAÇÕES|411|CONSIGNAÇÕES - INSS|30.00|150.00|180.00"} +
             saldoAnterior,
         QStringList{kFun + "04|ADMINISTRAÇÃO|0.00|2300.00|2300.00", kFun + "10|SAÚDE|0.00|0.00|0.00",
                     kFun + "15|URBANISMO|1500.00|-100.00|1400.00",
                     kExtra + "|| EMPENHOS PAGOS|0.00|200.00|200.00",
                     kExtra + "OUTRAS OBRIGAÇÕES|211|SECRETARIA DE OBRAS|0.00|150.00|150.00",
                     seguinte + "CAIXA|700.00|580.00|580.00",
                     seguinte + "BANCOS CONTA MOVIMENTO|1000.00|2749.50|2749.50"}},
        // Unticked: the reserve and its sub-payment leave the unpaid line and the functions;
        // commitments without a type or a parent commitment stay.
        {"sem reservas", false,
         receitas +
             QStringList{kExtra + "||DESPESA ORCAM. DO EXERCICIO A PAGAR|500.00|1200.00|1700.00",
                         kExtra + "||ANULAÇÃO EMP DE MESES ANTERIORES|0.00|-100.00|-100.00",
                         kExtra + "DEPÓSITOS E CONSIGNAÇÕES|411|CONSIGNAÇÕES - INSS|30.00|150.00|180.00"} +
             saldoAnterior,
         QStringList{kFun + "04|ADMINISTRAÇÃO|0.00|2000.00|2000.00", kFun + "10|SAÚDE|0.00|0.00|0.00",
                     kFun + "15|URBANISMO|1500.00|-100.00|1400.00",
                     kExtra + "|| EMPENHOS PAGOS|0.00|200.00|200.00",
                     kExtra + "OUTRAS OBRIGAÇÕES|211|SECRETARIA DE OBRAS|0.00|150.00|150.00",
                     seguinte + "CAIXA|700.00|580.00|580.00",
                     seguinte + "BANCOS CONTA MOVIMENTO|1000.00|2749.50|2749.50"}},
    };
    // The same window prints both cases. The entity is set again on each pass, and che decides the
    // case.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        entidade(QStringLiteral("7"));
        janela->che->setChecked(caso.reservas);
        imprime();
        EXPECT_EQ(escritas(janela->listas().receitas), caso.receitas);
        EXPECT_EQ(escritas(janela->listas().despesas), caso.despesas);
    }
    // The dialog stays open for the next print.
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(Financeiro, TheMonthComesFromTheChooserAndThePrintStopsWithoutIt) {
    // Month 3 from the constructor, on index 2.
    EXPECT_EQ(janela->cbMesRef->currentIndex(), 2);
    const struct {
        const char* nome;
        int mes;
        int escopo;
        const char* texto;
    } casos[] = {
        {"sem mes", -1, 0, "Especifique o mês de referencia!"},
        {"sem entidade", 2, 1, "Selecione uma Entidade!"},
        {"sem grupo", 2, 2, "Selecione um Grupo de Entidades!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ui::MessageBox::Recorder caixas;
        // Index -1 leaves no month selected. Both codes are cleared, so only the scope decides
        // which refusal shows.
        janela->cbMesRef->setCurrentIndex(caso.mes);
        janela->setREntidadeItemIndex(caso.escopo);
        janela->editempresa->clear();
        janela->edgrupo->clear();
        documentos.clear();
        janela->BitBtn1Click();
        EXPECT_TRUE(documentos.empty());
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].box.text, QString::fromUtf8(caso.texto));
        EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    }
}

// Group 2 resolves to a name but holds no entities.
TEST_F(Financeiro, AGroupWithoutEntitiesTellsSoAndPrintsConsolidated) {
    janela->setREntidadeItemIndex(2);
    janela->edgrupo->setText(QStringLiteral("2"));
    janela->edgrupoExit();
    EXPECT_EQ(janela->LBLGRUPO->text(), QStringLiteral("GRUPO SEM ENTIDADES"));
    ui::MessageBox::Recorder caixas;
    const report::Document doc = imprime();
    // The one box is informational and the print still happens with no entity filter, so it sums
    // as the consolidated print does.
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Information);
    EXPECT_TRUE(janela->filtros().empresas.isEmpty());
    // The scope label still carries the group's name.
    EXPECT_EQ(textos(doc, QStringLiteral("tit")), QStringList{QStringLiteral("GRUPO SEM ENTIDADES")});

    // A group with entities sums them.
    janela->edgrupo->setText(QStringLiteral("3"));
    janela->edgrupoExit();
    imprime();
    // Group 3 holds entities 7 and 8. SAÚDE reads 400.00, where entity 7 alone gives 0.00 in
    // March.
    EXPECT_EQ(janela->filtros().empresas, (QList<int>{7, 8}));
    EXPECT_EQ(escritas(janela->listas().despesas).value(1), kFun + "10|SAÚDE|0.00|400.00|400.00");
}

TEST_F(Financeiro, RevenueTitlesMissingFromTheTableAreNamedAndThePrintGoesOn) {
    // A revenue ficha of entity 99 whose revenue code has no title.
    database->run(QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (499, 99, '1300.00.00.00', 'N');"));
    ui::MessageBox::Recorder caixas;
    imprime();
    // Deleted before the assertions, since a failing ASSERT returns at once and the row would stay
    // in the suite's shared database for the next tests.
    database->run(QStringLiteral("DELETE FROM RECDIS WHERE FICHA = 499;"));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].box.text.startsWith(
        QStringLiteral("Foram encontradas receitas que o título não foi encontrado na tabela da receita!")));
    // The codes missing a title are listed after a carriage return.
    EXPECT_TRUE(caixas.boxes()[0].box.text.endsWith(QStringLiteral("Títulos de receita: \r1300.00.00.00")))
        << caixas.boxes()[0].box.text.toStdString();
}

// Each case resolves the code through entidade() and then sets the scope, so the consolidated case
// keeps the code typed.
TEST_F(Financeiro, TheHeaderNamesTheEntityOfTheScope) {
    const struct {
        const char* nome;
        int escopo;
        const char* codigo;
        int entidade;
        const char* cabecalho;
        QStringList tit;
    } casos[] = {
        // Four digits: the entity 1001, not the entity 1.
        {"1001", 1, "1001", 1001, "CONSÓRCIO INTERMUNICIPAL DE OBRAS", {}},
        {"entidade 7", 1, "7", 7, "SECRETARIA MUNICIPAL DE OBRAS", {}},
        // Printed under the installation's name: the scope label names the entity.
        {"MNOME T",
         1,
         "3",
         3,
         "PREFEITURA MUNICIPAL DE SERRA AZUL",
         {QStringLiteral("FUNDO MUNICIPAL DE SAÚDE")}},
        // Consolidated with a code left in the edit: the installation's header.
        {"consolidado", 0, "7", 0, "PREFEITURA MUNICIPAL DE SERRA AZUL", {QStringLiteral("CONSOLIDADO")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        entidade(QString::fromLatin1(caso.codigo));
        janela->setREntidadeItemIndex(caso.escopo);
        const report::Document doc = imprime();
        EXPECT_EQ(janela->entidadeCabecalho(), caso.entidade);
        // Only the entity scope filters by entity; the other scopes pass an empty list.
        EXPECT_EQ(janela->filtros().empresas, caso.escopo == 1 ? QList<int>{caso.entidade} : QList<int>{});
        EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")),
                  QStringList{QString::fromUtf8(caso.cabecalho)});
        EXPECT_EQ(textos(doc, QStringLiteral("tit")), caso.tit);
    }
}

TEST_F(Financeiro, AQuotedVinculoIsTextNotSql) {
    janela->chvinculo->setChecked(true);
    // The handler is called by hand after ticking, as a user's click would.
    janela->chvinculoClick();
    janela->editvincpre->setText(QStringLiteral("0'1"));
    ui::MessageBox::Recorder caixas;
    // No vínculo starts with "0'1", so leaving the edit shows the box and opens the search dialog,
    // which is rejected here.
    janela->editvincpreExit();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Não existem vinculos iniciando com 0'1"));
    EXPECT_EQ(modais, QStringList{QStringLiteral("karvo::reports::TFrmPesquisaVinculo")});
    // A "%" typed is no wildcard.
    janela->editvincpre->setText(QStringLiteral("%"));
    // "%" matches no vínculo either, so a second box comes.
    janela->editvincpreExit();
    EXPECT_EQ(caixas.boxes().size(), 2);

    janela->editvincpre->setText(QStringLiteral("0'1"));
    // The quoted prefix goes into the filter as typed. No revenue line matches it, leaving only
    // the two extra-budgetary lines at zero.
    imprime();
    EXPECT_EQ(janela->filtros().vinGrupo, QStringLiteral("0'1"));
    EXPECT_EQ(escritas(janela->listas().receitas),
              (QStringList{kExtra + "||DESPESA ORCAM. DO EXERCICIO A PAGAR|0.00|0.00|0.00",
                           kExtra + "||ANULAÇÃO EMP DE MESES ANTERIORES|0.00|0.00|0.00"}));
    // The vínculo 002/010 keeps the budget line of the administration only.
    janela->editvincpre->setText(QStringLiteral("002"));
    // With 002/010 the administration keeps 2300.00, the figure of the ticked case in
    // MarchWithAndWithoutReserves.
    janela->editvinccod->setText(QStringLiteral("010"));
    imprime();
    EXPECT_EQ(escritas(janela->listas().despesas).value(0), kFun + "04|ADMINISTRAÇÃO|0.00|2300.00|2300.00");
    EXPECT_EQ(janela->listas().despesas.size(), 2);  // and the line of payments
}

TEST_F(Financeiro, BothSidesOnOnePage) {
    // Every signature region is recorded and switched on, yet a one-page print shows none of them.
    gravaAssinatura(QStringLiteral("0"), true, true, true);
    contexto.RegiaoCEN = contexto.RegiaoDIR = true;
    entidade(QStringLiteral("7"));
    const report::Document doc = imprime();
    // Receipts and expenses fit on one page, hence "Pag. 01 de 01".
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textos(doc, QStringLiteral("Tit2")),
              QStringList{QStringLiteral("BALANCETE FINANCEIRO DE  MARÇO DE 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppPagina")), QStringList{QStringLiteral("Pag. 01 de 01")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppExercicio")), QStringList{QStringLiteral("2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloPeriodo")), QStringList{QStringLiteral("PERIODO")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloTotal1")), QStringList{QStringLiteral("TOTAL")});
    // Receipts at the left, expenses at the right, from the same height.
    const QVector<Colocado> nomes = colocados(doc, QStringLiteral("ppNome"));
    const QVector<Colocado> nomes1 = colocados(doc, QStringLiteral("ppNome1"));
    ASSERT_FALSE(nomes.isEmpty());
    ASSERT_FALSE(nomes1.isEmpty());
    // The receipts' first name ends left of where the expenses' first begins, and the expenses
    // start above the receipts' last name, so the two columns run down side by side.
    EXPECT_LT(nomes.front().rect.right(), nomes1.front().rect.left());
    EXPECT_LT(nomes1.front().rect.top(), nomes.back().rect.top());
    // Headings with their sums ahead; "->" hidden; the outermost footers.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabGrupo1")), QStringList{QStringLiteral("SALDO ANTERIOR")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppMarca")), QStringList{QStringLiteral("=>")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabGrupo3")).value(0), QStringLiteral("RECEITAS CORRENTES"));
    // 600,00 + 1.000,00, from the tax and current transfer lines of RECEITAS CORRENTES.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCabSoma3TOTAL")).value(0), QStringLiteral("1.600,00"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotGrupo")),
              (QStringList{QStringLiteral("Total ->"), QStringLiteral("Total SALDO ANTERIOR")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotGrupo1")),
              (QStringList{QStringLiteral("Total ->"), QStringLiteral("Total SALDOS PARA O MÊS SEGUINTE")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotTotal")), QStringList{QStringLiteral("TOTAL DA RECEITA")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppSumSomaTOTAL1")), QStringList{QStringLiteral("7.379,50")});
    // One page: the page footer with the signatures does not print.
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppDataAssinatura")).isEmpty());
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppNomeESQ")).isEmpty());
    // No dumped line holds "->" alone, so the mark printed nowhere.
    EXPECT_FALSE(report::dumpText(doc).contains(QStringLiteral("\t->\n")));

    // The spreadsheet the preview exports holds both sides.
    QTemporaryDir dir;
    // opcoes.back() holds the options of the last preview opened; maximising is turned off for
    // this window.
    report::PreviewOptions o = opcoes.back();
    o.maximised = false;
    report::PreviewWindow preview(doc, o);
    // A no-op opener, so the exported file is not handed to another program.
    preview.setFileOpener([](const QString&) {});
    preview.show();
    const QString xlsx = dir.filePath(QStringLiteral("financeiro.xlsx"));
    // Answers the save dialog that the export shows.
    ui::FileDialog::setNextFileName(xlsx);
    ASSERT_TRUE(preview.exportXlsx());
    // unzip -p prints the workbook's shared-string part, where the cell texts are kept.
    const QString textosFolha = executa(QStringLiteral("unzip"),
                                        {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_TRUE(textosFolha.contains(QStringLiteral("TOTAL DA RECEITA")));
    EXPECT_TRUE(textosFolha.contains(QStringLiteral("TOTAL DA DESPESA")));
}

TEST_F(Financeiro, TheChooserRowOpensTheWindow) {
    // Row 17 of the chooser is this window's entry.
    const LinhaAnexo& linha = linhasBalancetes().at(17);
    EXPECT_EQ(linha.caption, QStringLiteral("OUTROS - Balancete Financeiro GALM"));
    ASSERT_EQ(linha.acao, AcaoLinha::Janela);
    QString caption;
    int mes = -1;
    // The row passes 5, and the window opens on index 4. The dialog is shown first, then its title
    // and combo are read.
    linha.janela(*servicos, contexto, 5, nullptr, [&](QDialog& d) {
        d.show();
        caption = d.windowTitle();
        mes = static_cast<TFrmFinanceiro&>(d).cbMesRef->currentIndex();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(caption, QStringLiteral("Financeiro"));
    EXPECT_EQ(mes, 4);
}

// Over reports/balancete_bordas.sql: the ISS deposit 412 with a tax revenue code, the extra-budgetary
// lines 212 (function 15, a carried-over commitment of 1.650,00) and 213 (function 08, its only line),
// and the administration's commitment 310 of 28/02 (150,00) beside 303 of 01/03 (2.000,00).
class FinanceiroBordas : public Financeiro {
  protected:
    // Financeiro's set-up makes a new database, and the edge fixture is loaded on top of it.
    static void SetUpTestSuite() {
        Financeiro::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/balancete_bordas.sql"));
    }
};

// February and March of the same entity: each month's movement appears in its own column and is
// then carried into the next month's earlier column.
TEST_F(FinanceiroBordas, BudgetLinesOnlyAndEachCommitmentInItsOwnMonth) {
    const QString deposito = kExtra + QStringLiteral("DEPÓSITOS E CONSIGNAÇÕES|");
    const struct {
        const char* nome;
        int mes;
        QStringList correntes;
        QStringList depositos;
        QStringList funcoes;
    } casos[] = {
        // 310 of 28/02 in February's own column.
        {"fevereiro",
         2,
         {kCorr + "11|RECEITA TRIBUTÁRIA|100.00|200.00|300.00",
          kCorr + "17|TRANSFERÊNCIAS CORRENTES|0.00|0.00|0.00"},
         {deposito + "411|CONSIGNAÇÕES - INSS|0.00|30.00|30.00"},
         {kFun + "04|ADMINISTRAÇÃO|0.00|150.00|150.00", kFun + "10|SAÚDE|0.00|0.00|0.00",
          kFun + "15|URBANISMO|1000.00|500.00|1500.00"}},
        // March: 310 before it; 303 of 01/03 and the reserve 304 in it. The ISS collected is a
        // deposit only, no tax revenue; neither the carried-over commitment nor function 08 is budget
        // expense.
        {"marco",
         3,
         {kCorr + "11|RECEITA TRIBUTÁRIA|300.00|300.00|600.00",
          kCorr + "17|TRANSFERÊNCIAS CORRENTES|0.00|1000.00|1000.00"},
         {deposito + "411|CONSIGNAÇÕES - INSS|30.00|150.00|180.00", deposito + "412|ISSQN|0.00|25.00|25.00"},
         {kFun + "04|ADMINISTRAÇÃO|150.00|2300.00|2450.00", kFun + "10|SAÚDE|0.00|0.00|0.00",
          kFun + "15|URBANISMO|1500.00|-100.00|1400.00"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        entidade(QStringLiteral("7"));
        // The combo index is the month minus one.
        janela->cbMesRef->setCurrentIndex(caso.mes - 1);
        imprime();
        const QStringList receitas = escritas(janela->listas().receitas);
        EXPECT_EQ(comecando(receitas, kCorr), caso.correntes);
        EXPECT_EQ(comecando(receitas, deposito), caso.depositos);
        // URBANISMO closes February at 1000.00 + 500.00 = 1500.00, which March shows in its
        // earlier column, closing at 1500.00 - 100.00 = 1400.00. The administration carries 310's
        // 150.00 the same way.
        EXPECT_EQ(comecando(escritas(janela->listas().despesas), kFun), caso.funcoes);
    }
}

}  // namespace
