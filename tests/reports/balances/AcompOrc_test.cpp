// The budget follow-up window on reports/acompanhamento.sql, offscreen: its messages in their
// order, the bound unit code, the scopes (budget fichas only), the figures of each ficha on the date
// and the printed pages (a unit per page, "TOTAL DA UNIDADE", signatures from the second page on).
#include "../AcompOrcTestSupport.h"
#include "../ReportsTestSupport.h"

#include "forms/DateEdit.h"
#include "platform/report/TextDump.h"
#include "reports/balances/AcompOrc.h"
#include "reports/chooser/CatalogoAnexos.h"

#include <QLabel>
#include <QLineEdit>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Fixture shared by every test below. The database lives for the whole suite, while each test gets
// a new window over the base class's services and its own context.
class Acompanhamento : public ReportsTest {
  protected:
    // Creates the suite's database here rather than through the base suite set-up. It runs
    // reports/base.sql before reports/acompanhamento.sql, and every test below reads these rows.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/acompanhamento.sql"));
    }
    void SetUp() override {
        ReportsTest::SetUp();
        // Set before the window is built from the context, so the window has it from construction
        // on.
        contexto.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        janela = std::make_unique<TFrmAcompOrc>(*servicos, contexto);
        // Every dialog the window would run modally is answered with Rejected at once, so the
        // offscreen run never waits on one. TheEntityCodeFindsItsName swaps in a runner that also
        // counts them.
        janela->setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override {
        // The window goes first, the reverse of SetUp, before the base class's own tear-down.
        janela.reset();
        ReportsTest::TearDown();
    }

    // 31/03/2014 is the date every figure below is computed for and the one ppLbData prints.
    void data31Marco() { janela->Dataref->setDate(QDate(2014, 3, 31)); }

    // Clicks "Imprimir" and returns the texts of the boxes it showed.
    QStringList imprime() {
        // Cleared so that after the click the list holds only this print's documents, which the
        // tests count.
        documentos.clear();
        // Records the boxes shown while it lives, so the texts returned are those of this click
        // only.
        ui::MessageBox::Recorder caixas;
        janela->BtnImprimirClick();
        return caixas.texts();
    }

    // Gives one escrita line per ficha the window kept from its last print, in the window's order,
    // to compare with k201 to k204.
    QStringList escritas() const {
        QStringList out;
        for (const FichaAcompanhamento& f : janela->fichas())
            out << escrita(f);
        return out;
    }

    ContextoImpressao contexto;
    std::unique_ptr<TFrmAcompOrc> janela;
};

// Takes its copy by value and drops the empty strings, which the cells of fichas without movement
// print.
QStringList naoVazios(QStringList l) {
    l.removeAll(QString());
    return l;
}

// Fields by position: ficha, allocation, addition, reduction, allocation balance, reserve,
// commitment, balance and two more figures. For 201, 10000 + 2000 - 500 = 11500 and 11500 - 1050 -
// 1000 = 9450, the SALDODOT and SALDO that ThePages prints for it.
const QString k201 =
    QStringLiteral("201|10000.00|2000.00|-500.00|11500.00|1050.00|1000.00|9450.00|400.00|400.00");
// A ficha without movement: the reserve reads 0.00, the other movement fields are empty and the
// balance equals the allocation, 5000.00.
const QString k202 = QStringLiteral("202|5000.00|||5000.00|0.00||5000.00||");
// Its last two fields read 0.00 rather than empty, which is why LIQUIDADO prints 0,00 for 203 and
// nothing for 202 and 204.
const QString k203 = QStringLiteral("203|8000.00|||8000.00|700.00|600.00|6700.00|0.00|0.00");
const QString k204 = QStringLiteral("204|20000.00|||20000.00|0.00||20000.00||");

// In entity scope with no code, the entity is refused before the date is looked at. The
// consolidated scope needs no code, so there the missing date is what stops the print.
TEST_F(Acompanhamento, TheEntityIsAskedBeforeTheDate) {
    janela->setREntidadeItemIndex(kEntidade);
    EXPECT_EQ(imprime(), QStringList{QStringLiteral("Empresa deve ser informada!")});
    EXPECT_TRUE(documentos.empty());
    janela->setREntidadeItemIndex(kConsolidado);
    EXPECT_EQ(imprime(), QStringList{QStringLiteral("Informe a data de Referência!!!")});
    EXPECT_TRUE(documentos.empty());
}

// Code 2345 selects no ficha of the fixture, so the window says so and creates no document.
TEST_F(Acompanhamento, NothingToPrint) {
    data31Marco();
    janela->setREntidadeItemIndex(kEntidade);
    janela->Editempresa->setText(QStringLiteral("2345"));
    EXPECT_EQ(imprime(), QStringList{QStringLiteral("Nada a imprimir!")});
    EXPECT_TRUE(documentos.empty());
}

TEST_F(Acompanhamento, AQuotedUnitIsOnlyAValue) {
    data31Marco();
    // Clearing the mask lets the quote reach the edit unchanged.
    janela->Editlocal->setInputMask(QString());
    janela->Editlocal->setText(QStringLiteral("02'0101"));
    // The quoted code only matches no unit, so the print ends in the empty message.
    EXPECT_EQ(imprime(), QStringList{QStringLiteral("Nada a imprimir!")});
    // The code is trimmed and bound as a parameter, never spliced into the SQL text.
    const shell::SqlCondition c = TFrmAcompOrc::filtroUnidade(QStringLiteral(" 02'01 "));
    EXPECT_EQ(c.sql, QStringLiteral(" AND DESDIS.CODLO = ?"));
    EXPECT_EQ(c.params, QVariantList{QStringLiteral("02'01")});
    // Seven underscores, an edit with no code typed, give no condition at all.
    EXPECT_TRUE(TFrmAcompOrc::filtroUnidade(QStringLiteral("_______")).isEmpty());
}

// Each case sets the scope and all three codes. It then checks the boxes shown, the fichas kept
// and that exactly one document was printed.
TEST_F(Acompanhamento, TheFichasOfEachScope) {
    data31Marco();
    const struct {
        const char* nome;
        int escopo;
        const char* empresa;
        const char* grupo;
        const char* unidade;
        QStringList fichas;
        QStringList caixas;
    } casos[] = {
        // The extra-budgetary 205, classified as 202, is in no scope.
        {"consolidado", kConsolidado, "", "", "", {k201, k202, k204, k203}, {}},
        {"entidade", kEntidade, "1", "", "", {k201, k202}, {}},
        {"grupo", kGrupo, "", "1", "", {k201, k202, k203}, {}},
        // A group without a code prints consolidated, without a word.
        {"grupo sem codigo", kGrupo, "", "", "", {k201, k202, k204, k203}, {}},
        {"grupo sem entidades",
         kGrupo,
         "",
         "2",
         "",
         {k201, k202, k204, k203},
         {QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !")}},
        {"unidade", kConsolidado, "", "", "0200201", {k204, k203}, {}},
    };
    // The window is reused across cases, so each field is set even when empty, to clear the
    // previous case's value.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        janela->setREntidadeItemIndex(c.escopo);
        janela->Editempresa->setText(QString::fromLatin1(c.empresa));
        janela->Edgrupo->setText(QString::fromLatin1(c.grupo));
        janela->Editlocal->setText(QString::fromLatin1(c.unidade));
        // Only the group without entities shows a box, and its print still goes on consolidated.
        EXPECT_EQ(imprime(), c.caixas);
        // Fichas come unit by unit: 201 and 202 of 0200101, then 204 and 203 of 0200201, the order
        // ThePages prints.
        EXPECT_EQ(escritas(), c.fichas);
        EXPECT_EQ(documentos.size(), 1u);
    }
}

TEST_F(Acompanhamento, ThePages) {
    // Only the first flag is set and only RegiaoESQ is on, so only the left signature prints;
    // ppNomeCEN stays empty below.
    gravaAssinatura(QStringLiteral("0"), true, false, false);
    servicos->VerificaAssinatura(QStringLiteral("0"), [](const QString&, const QString&) { return false; });
    contexto.RegiaoESQ = true;
    data31Marco();
    // Consolidated with a code left in the entity field: the header is the consolidated one.
    janela->Editempresa->setText(QStringLiteral("2"));
    ASSERT_TRUE(imprime().isEmpty());
    ASSERT_EQ(documentos.size(), 1u);
    // The consolidated scope gives header entity 0 despite the code 2 left in the entity field.
    EXPECT_EQ(janela->entidadeCabecalho(), 0);
    const report::Document& doc = documentos.front();
    // Two pages, one per unit with fichas on the date.
    ASSERT_EQ(doc.pageCount(), 2);
    // Entity 2's name, which TheEntityCodeFindsItsName reads for code 2, does not reach the
    // header.
    EXPECT_FALSE(textos(doc, QStringLiteral("ppNomeEntidade"))
                     .contains(QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo")),
              QStringList(2, QStringLiteral("ACOMPANHAMENTO ORÇAMENTÁRIO")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppExercicio")), QStringList(2, QStringLiteral("2014")));
    // One unit per page, its date and name on top, its totals at the end.
    const QVector<Colocado> unidades = colocados(doc, QStringLiteral("ppUnidade"));
    ASSERT_EQ(unidades.size(), 2);
    EXPECT_EQ(unidades[0].pagina, 1);
    EXPECT_EQ(unidades[0].texto, QStringLiteral("GABINETE DO PREFEITO"));
    EXPECT_EQ(unidades[1].pagina, 2);
    EXPECT_EQ(unidades[1].texto, QStringLiteral("SECRETARIA DE SAÚDE"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppCodlo")), (QStringList{"0200101", "0200201"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppLbData")), QStringList(2, QStringLiteral("31/03/2014")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotTotal")), QStringList(2, QStringLiteral("TOTAL DA UNIDADE")));
    // Unit sums: 10000 + 5000 = 15000 for 0200101 and 20000 + 8000 = 28000 for 0200201. A unit
    // without reductions prints 0,00, not an empty cell.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaDOTAC")), (QStringList{"15.000,00", "28.000,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaALTERMENOS")), (QStringList{"-500,00", "0,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaSALDODOT")), (QStringList{"16.500,00", "28.000,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaTOTRESERVA")), (QStringList{"1.050,00", "700,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaEMPENHO")), (QStringList{"1.000,00", "600,00"}));
    // 9450 + 5000 = 14450 and 20000 + 6700 = 26700, each unit's ficha balances added up.
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaSALDO")), (QStringList{"14.450,00", "26.700,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaPAGO")), (QStringList{"400,00", "0,00"}));
    // Three action headings over four fichas: 201 and 202 share one, and the second unit has two.
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeAcao")),
              (QStringList{"2001 MANUTENÇÃO DO GABINETE", "1001 REFORMA DO POSTO", "2002 ATENÇÃO BÁSICA"}));
    // The detail: a ficha without movement keeps its allocation as balance and leaves the lookup
    // cells empty.
    EXPECT_EQ(textos(doc, QStringLiteral("ppFicha")), (QStringList{"201", "202", "204", "203"}));
    EXPECT_EQ(textos(doc, QStringLiteral("SALDO")),
              (QStringList{"9.450,00", "5.000,00", "20.000,00", "6.700,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("SALDODOT")),
              (QStringList{"11.500,00", "5.000,00", "20.000,00", "8.000,00"}));
    // Only 201 has an addition, so one value is left once the empty cells go.
    EXPECT_EQ(naoVazios(textos(doc, QStringLiteral("ALTERMAIS"))), QStringList{"2.000,00"});
    EXPECT_EQ(naoVazios(textos(doc, QStringLiteral("LIQUIDADO"))), (QStringList{"400,00", "0,00"}));
    // Signatures and the date line from the second page on.
    const QVector<Colocado> assinaturas = colocados(doc, QStringLiteral("ppNomeESQ"));
    ASSERT_EQ(assinaturas.size(), 1);
    EXPECT_EQ(assinaturas[0].pagina, 2);
    EXPECT_EQ(assinaturas[0].texto, QStringLiteral("NOME ESQUERDA"));
    const QVector<Colocado> datas = colocados(doc, QStringLiteral("ppDataAssinatura"));
    ASSERT_EQ(datas.size(), 1);
    EXPECT_EQ(datas[0].pagina, 2);
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppNomeCEN")).isEmpty());
    // ppLabel20 carries the group name in group scope, as the next test shows; in this scope it
    // prints nowhere.
    EXPECT_TRUE(textos(doc, QStringLiteral("ppLabel20")).isEmpty());
}

TEST_F(Acompanhamento, TheGroupPrintNamesItsGroup) {
    data31Marco();
    janela->setREntidadeItemIndex(kGrupo);
    janela->Edgrupo->setText(QStringLiteral("1"));
    // Leaving the group field is what looks up the name shown in LBLGRUPO.
    janela->edgrupoExit();
    EXPECT_EQ(janela->LBLGRUPO->text(), QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO"));
    ASSERT_TRUE(imprime().isEmpty());
    ASSERT_EQ(documentos.size(), 1u);
    // The group name repeats on both unit pages.
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppLabel20")),
              QStringList(2, QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO")));
}

TEST_F(Acompanhamento, TheEntityCodeFindsItsName) {
    janela->setREntidadeItemIndex(kEntidade);
    janela->Editempresa->setText(QStringLiteral("2"));
    janela->editempresaExit();
    EXPECT_EQ(janela->LABELEMPRESA->text(), QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL"));
    // A code with no entity clears the name and opens the pick list (answered with Cancel here).
    int listas = 0;
    janela->setModalRunner([&](QDialog&) {
        ++listas;
        return int(QDialog::Rejected);
    });
    janela->Editempresa->setText(QStringLiteral("77"));
    janela->editempresaExit();
    EXPECT_TRUE(janela->LABELEMPRESA->text().isEmpty());
    // Code 77 opens exactly one pick list.
    EXPECT_EQ(listas, 1);
    data31Marco();
    janela->Editempresa->setText(QStringLiteral("1"));
    ASSERT_TRUE(imprime().isEmpty());
    // In entity scope the header entity is the code typed, and the header line carries its TCE
    // code.
    EXPECT_EQ(janela->entidadeCabecalho(), 1);
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("ppNomeEntidade")),
              QStringList{QStringLiteral("MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)")});
}

TEST_F(Acompanhamento, TheChooserRowOpensTheWindow) {
    // Row 18 of the balancetes chooser is this window's entry.
    const LinhaAnexo& linha = linhasBalancetes().at(18);
    EXPECT_EQ(linha.caption, QStringLiteral("OUTROS - Acompanhamento Orçamentário"));
    ASSERT_EQ(linha.acao, AcaoLinha::Janela);
    QString titulo;
    bool modal = false;
    // The runner is handed the dialog the row builds, and the cast shows it is a TFrmAcompOrc.
    linha.janela(*servicos, contexto, 3, nullptr, [&](QDialog& d) {
        titulo = d.windowTitle();
        modal = dynamic_cast<TFrmAcompOrc*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(modal);
    EXPECT_EQ(titulo, QStringLiteral("Acompanhamento Orçamentário"));
}

}  // namespace
