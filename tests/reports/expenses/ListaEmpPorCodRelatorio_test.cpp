// The expense listing's report laid out on the fixture reports/listagem_despesa.sql: levels, totals,
// options, the allowance CPF, an empty result, a stored default layout and a PDF.

#include "../ReportsTestSupport.h"

#include "platform/db/Statement.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PdfExport.h"
#include "platform/report/TextDump.h"
#include "reports/expenses/ListaEmpPorCodRelatorio.h"
#include "reports/layouts/UdmRelatorios.h"

#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Report tests that print through ListagemDespesa. They use the ReportsTest members servicos,
// documentos, dm and opcoes, and read printed elements back through textos and colocados.
class ListagemDespesaTest : public ReportsTest {
  protected:
    // The suite loads the same fixture as the statement tests. A row that
    // AStoredDefaultLayoutPrintsWithItsOwnLabels commits to RB_RELATORIOS stays in the database
    // for every test that runs after it.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/listagem_despesa.sql"));
    }
    // A fresh listing for form "FrmEmpPorCod" is built for each test, after the base SetUp,
    // because it needs *servicos.
    void SetUp() override {
        ReportsTest::SetUp();
        listagem = std::make_unique<ListagemDespesa>(*servicos, QStringLiteral("FrmEmpPorCod"));
    }
    // setDmRelatorios(nullptr) unregisters the TdmRelatorios local to the stored-layout test,
    // which is already destroyed by the time TearDown runs.
    void TearDown() override {
        listagem.reset();
        setDmRelatorios(nullptr);
        ReportsTest::TearDown();
    }

    // March 2014, every kind of record, consolidated.
    static EscolhasListagem marco(EstagioDespesa tipo = EstagioDespesa::Empenhado) {
        EscolhasListagem e;
        e.tipo = tipo;
        // All three record kinds are on; tests narrow the listing by switching kinds off, for
        // example FunctionThenProgramme keeps only orc.
        e.orc = e.extra = e.restos = true;
        e.dataInicial = QDate(2014, 3, 1);
        e.dataFinal = QDate(2014, 3, 31);
        return e;
    }
    // The printed dates are given as text and must match the dates in marco, since they appear in
    // the title, as in "EMPENHOS DE 01/03/2014 A 31/03/2014".
    static OpcoesListagem opcoesDe(const QStringList& niveis = {}) {
        OpcoesListagem o;
        o.niveis = niveis;
        o.dataInicialTexto = QStringLiteral("01/03/2014");
        o.dataFinalTexto = QStringLiteral("31/03/2014");
        return o;
    }
    // The returned reference points into documentos. Tests that print twice finish using the first
    // document before calling documentos.clear(), which also keeps the size-one check true for the
    // second print.
    const report::Document& imprime(const EscolhasListagem& e, const OpcoesListagem& o) {
        EXPECT_TRUE(listagem->imprime(e, o, nullptr, nullptr));
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.back();
    }

    std::unique_ptr<ListagemDespesa> listagem;
};

// Sorting a copy makes the comparison independent of print order. Text order puts "1.000,10"
// before "250,25".
QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}

// With no level chosen, none of the six level code cells prints, each commitment prints once, and
// the grand total 1.800,34 is the sum of its four values.
TEST_F(ListagemDespesaTest, NoLevelHidesTheHeadersAndPrintsTheGrandTotal) {
    const report::Document& doc = imprime(marco(), opcoesDe());
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(textos(doc, QStringLiteral("COD%1").arg(k)).isEmpty()) << k;
    EXPECT_EQ(ordenados(textos(doc, QStringLiteral("ppVa"))),
              (QStringList{QStringLiteral("1.000,10"), QStringLiteral("250,25"), QStringLiteral("450,00"),
                           QStringLiteral("99,99")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotalGeral")), QStringList{QStringLiteral("TOTAL GERAL")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.800,34")});
    EXPECT_EQ(textos(doc, QStringLiteral("tit")),
              QStringList{QStringLiteral("EMPENHOS DE 01/03/2014 A 31/03/2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("PPVA")), QStringList{QStringLiteral("EMPENHADA")});
    EXPECT_EQ(textos(doc, QStringLiteral("LBLCONC")), QStringList{QStringLiteral("CONSOLIDADO")});
    EXPECT_EQ(textos(doc, QStringLiteral("Nome_Entidade")),
              QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppExercicio")), QStringList{QStringLiteral("2014")});
    // The payment order column prints only at the Pago stage, and the description only when
    // discriminacao is set.
    EXPECT_TRUE(textos(doc, QStringLiteral("ppordpg")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("ppDBMemo1")).isEmpty());
    // Commitment, liquidation and payment item under "Emp. \ Liq. \ Pag.".
    EXPECT_TRUE(report::dumpText(doc).contains(QStringLiteral("\tppNumliq\t")));
    // A commitment has no liquidation yet, so its liquidation number prints as 0000 after a
    // backslash.
    EXPECT_TRUE(textos(doc, QStringLiteral("ppNumliq")).contains(QStringLiteral("\\0000")));
}

// With only budgetary records, commitments 1 (function 04, 1.000,10) and 2 (function 10, 450,00)
// each form their own function and programme group, and the total is 1.450,10.
TEST_F(ListagemDespesaTest, FunctionThenProgramme) {
    EscolhasListagem e = marco();
    e.extra = e.restos = false;
    OpcoesListagem o = opcoesDe({QStringLiteral("Função"), QStringLiteral("Programa")});
    o.discriminacao = true;
    const report::Document& doc = imprime(e, o);
    EXPECT_EQ(textos(doc, QStringLiteral("DESC0")),
              (QStringList{QStringLiteral("Função"), QStringLiteral("Função")}));
    EXPECT_EQ(textos(doc, QStringLiteral("COD0")), (QStringList{QStringLiteral("04"), QStringLiteral("10")}));
    EXPECT_EQ(textos(doc, QStringLiteral("nome0")),
              (QStringList{QStringLiteral("ADMINISTRAÇÃO"), QStringLiteral("SAÚDE")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma0")),
              (QStringList{QStringLiteral("1.000,10"), QStringLiteral("450,00")}));
    EXPECT_EQ(textos(doc, QStringLiteral("DESC1")),
              (QStringList{QStringLiteral("Programa"), QStringLiteral("Programa")}));
    EXPECT_EQ(textos(doc, QStringLiteral("COD1")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    EXPECT_EQ(textos(doc, QStringLiteral("NOME1")),
              (QStringList{QStringLiteral("GESTÃO ADMINISTRATIVA"), QStringLiteral("SAÚDE PARA TODOS")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma1")),
              (QStringList{QStringLiteral("1.000,10"), QStringLiteral("450,00")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppNempg")),
              (QStringList{QStringLiteral("00101"), QStringLiteral("00102")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppDBMemo1")),
              (QStringList{QStringLiteral("COMBUSTÍVEL PARA A FROTA"),
                           QStringLiteral("DIÁRIAS DE VIAGEM À CAPITAL")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.450,10")});
    // The header of each level comes before its rows.
    const QVector<Colocado> cod = colocados(doc, QStringLiteral("COD0"));
    const QVector<Colocado> emp = colocados(doc, QStringLiteral("ppNempg"));
    ASSERT_EQ(cod.size(), 2);
    ASSERT_EQ(emp.size(), 2);
    EXPECT_LT(cod[0].rect.top(), emp[0].rect.top());
    EXPECT_LT(emp[0].rect.top(), cod[1].rect.top());
    EXPECT_LT(cod[1].rect.top(), emp[1].rect.top());
}

// The supplier's name and code go together into COD0 and the name cell stays empty. Sums follow
// the name order: 250,25 + 99,99 = 350,24 for the stationery supplier.
TEST_F(ListagemDespesaTest, SupplierLevelShowsNameAndCodeInTheCodeCell) {
    const report::Document& doc = imprime(marco(), opcoesDe({QStringLiteral("Fornecedor")}));
    EXPECT_EQ(
        textos(doc, QStringLiteral("COD0")),
        (QStringList{QStringLiteral("JOSÉ VIAJANTE (cod:12)"), QStringLiteral("PAPELARIA CENTRO (cod:11)"),
                     QStringLiteral("POSTO SILVA COMBUSTÍVEIS (cod:10)")}));
    for (const QString& t : textos(doc, QStringLiteral("nome0")))
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma0")),
              (QStringList{QStringLiteral("450,00"), QStringLiteral("350,24"), QStringLiteral("1.000,10")}));
}

// With commitment rows hidden, only level headers and sums print. Entity 1 holds commitments 1 and
// 2 (1.450,10), entity 2 holds 3 and 4 (350,24), and together they make 1.800,34.
TEST_F(ListagemDespesaTest, WithoutCommitmentsOnlyHeadersAndTotalsPrint) {
    OpcoesListagem o = opcoesDe({QStringLiteral("Entidade"), QStringLiteral("Função")});
    o.mostrarEmpenhos = false;
    const report::Document& doc = imprime(marco(), o);
    EXPECT_TRUE(textos(doc, QStringLiteral("ppNempg")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("ppVa")).isEmpty());
    EXPECT_EQ(textos(doc, QStringLiteral("COD0")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSoma0")),
              (QStringList{QStringLiteral("1.450,10"), QStringLiteral("350,24")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.800,34")});
}

TEST_F(ListagemDespesaTest, PaidShowsThePaymentOrder) {
    const report::Document& doc =
        imprime(marco(EstagioDespesa::Pago), opcoesDe({QStringLiteral("Fornecedor")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppordpg")), QStringList{QStringLiteral("Ord. Pagto")});
    EXPECT_EQ(textos(doc, QStringLiteral("PPVA")), QStringList{QStringLiteral("PAGA")});
    EXPECT_EQ(textos(doc, QStringLiteral("tit")),
              QStringList{QStringLiteral("EMPENHOS PAGOS DE 01/03/2014 A 31/03/2014")});
    // Rows by supplier, date and commitment: the allowance (09/03), then the fuel (12/03, order 15; 25/03).
    EXPECT_EQ(textos(doc, QStringLiteral("ppNumsub")),
              (QStringList{QStringLiteral("\\0002"), QStringLiteral("\\0003"), QStringLiteral("\\0004")}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppNumliq")),
              (QStringList{QStringLiteral("\\0001"), QStringLiteral("\\0001"), QStringLiteral("\\0002")}));
    // Joining with '|' makes the blank cells visible: only the middle row has a payment order.
    EXPECT_EQ(textos(doc, QStringLiteral("ppvaordpg")).join(u'|'), QStringLiteral("|00015|"));
    // The first row in supplier order is the allowance, so the first CPF cell belongs to it.
    EXPECT_EQ(textos(doc, QStringLiteral("ppCpfDiaria")).first(), QStringLiteral("12345678909"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppCpfDiariaNome")).first(), QStringLiteral("JOSÉ VIAJANTE"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.450,10")});
}

// A typed title replaces the stage title, while PPVA still names the stage.
TEST_F(ListagemDespesaTest, ATypedTitleReplacesTheStageTitle) {
    OpcoesListagem o = opcoesDe();
    o.titulo = QStringLiteral("DESPESAS DE MARÇO");
    const report::Document& doc = imprime(marco(EstagioDespesa::Liquidado), o);
    EXPECT_EQ(textos(doc, QStringLiteral("tit")), QStringList{QStringLiteral("DESPESAS DE MARÇO")});
    EXPECT_EQ(textos(doc, QStringLiteral("PPVA")), QStringList{QStringLiteral("LIQUIDADA")});
}

// The CPF filter keeps only commitment 00102, whose liquidation of 450,00 carries that CPF.
TEST_F(ListagemDespesaTest, TheAllowanceCpf) {
    OpcoesListagem o = opcoesDe();
    o.cpf = QStringLiteral("12345678909");
    const report::Document& um = imprime(marco(EstagioDespesa::Liquidado), o);
    EXPECT_EQ(textos(um, QStringLiteral("ppNempg")), QStringList{QStringLiteral("00102")});
    EXPECT_EQ(textos(um, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("450,00")});

    // A CPF that matches no row prints the report empty, not the message of an empty result.
    documentos.clear();
    // The recorder collects every message box shown while it is in scope.
    ui::MessageBox::Recorder caixas;
    o.cpf = QStringLiteral("98765432100");
    const report::Document& nenhum = imprime(marco(EstagioDespesa::Liquidado), o);
    EXPECT_TRUE(caixas.boxes().isEmpty());
    EXPECT_TRUE(textos(nenhum, QStringLiteral("ppNempg")).isEmpty());
    // The report still prints with no rows, and its grand total is 0,00.
    EXPECT_EQ(textos(nenhum, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("0,00")});
}

// No row falls in January 2015, so imprime returns false after the message, and no document is
// made.
TEST_F(ListagemDespesaTest, NoRowTellsSoAndPrintsNothing) {
    EscolhasListagem e = marco();
    e.dataInicial = QDate(2015, 1, 1);
    e.dataFinal = QDate(2015, 1, 31);
    ui::MessageBox::Recorder caixas;
    EXPECT_FALSE(listagem->imprime(e, opcoesDe(), nullptr, nullptr));
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Não existem dados para o periodo especificado")});
    EXPECT_TRUE(documentos.empty());
}

// The first call fails on the missing entity. The second call sets the entity but fails on the
// supplier, so both messages are recorded in order with the texts montaConsulta throws.
TEST_F(ListagemDespesaTest, RefusedChoicesPrintNothing) {
    EscolhasListagem e = marco();
    e.escopo = EscopoListagem::Entidade;
    ui::MessageBox::Recorder caixas;
    EXPECT_FALSE(listagem->imprime(e, opcoesDe(), nullptr, nullptr));
    e.empresa = QStringLiteral("1");
    e.fornecedorDe = QStringLiteral("ABC");
    EXPECT_FALSE(listagem->imprime(e, opcoesDe(), nullptr, nullptr));
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("Empresa deve ser informada!"),
                                           QStringLiteral("Informe apenas números em \"Fornecedor De:\" (foi "
                                                          "digitado \"ABC\").")}));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(documentos.empty());
}

// A group prints its description in ppLabel2 and drops the CONSOLIDADO mark. Group code 2, which
// the test expects to have no entity, shows an information box and then lists every record,
// 1.800,34.
TEST_F(ListagemDespesaTest, AGroupNamesItselfAndAnEmptyGroupListsEverything) {
    EscolhasListagem e = marco();
    e.escopo = EscopoListagem::Grupo;
    OpcoesListagem o = opcoesDe();
    o.grupoCodigo = QStringLiteral("1");
    o.grupoDescricao = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
    const report::Document& doc = imprime(e, o);
    EXPECT_EQ(textos(doc, QStringLiteral("ppLabel2")),
              QStringList{QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO")});
    EXPECT_TRUE(textos(doc, QStringLiteral("LBLCONC")).isEmpty());

    documentos.clear();
    ui::MessageBox::Recorder caixas;
    o.grupoCodigo = QStringLiteral("2");
    o.grupoDescricao = QStringLiteral("GRUPO SEM ENTIDADES");
    const report::Document& todos = imprime(e, o);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Information);
    EXPECT_TRUE(textos(todos, QStringLiteral("ppLabel2")).isEmpty());
    EXPECT_EQ(textos(todos, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.800,34")});
}

TEST_F(ListagemDespesaTest, AStoredDefaultLayoutPrintsWithItsOwnLabels) {
    // A layout made from the built-in one, with a label that names the record kind and without the
    // consolidated mark and the description.
    auto layout = report::cloneLayout(listagem->RELATORIO());
    // New labels are added to this detail band, so the test stops if the built-in layout no longer
    // has it.
    report::Band* det = layout->findBand(u"ppDetailBand4");
    ASSERT_NE(det, nullptr);
    auto* rotulo = det->add<report::Label>(QStringLiteral("ppLabel9"), {100, 4, 40, 4});
    // The label gets its text through the print handler named here, which gives each row its
    // record kind.
    rotulo->onPrintName = QStringLiteral("ppLabel9Print");
    for (const char* nome : {"LBLCONC", "ppDBMemo1"}) {
        report::Element* el = layout->findElement(QString::fromLatin1(nome));
        ASSERT_NE(el, nullptr);
        // The element is removed from its own band, so the stored layout prints neither the
        // consolidated mark nor the description.
        el->band()->removeElement(el);
    }
    const QByteArray bytes = report::saveLayout(*layout);
    {
        db::Connection& c = database->connection();
        // This is a writing transaction. It is committed before the listing is built, so the
        // listing can read the new default layout (PADRAO 'S').
        db::Transaction tr(c);
        db::Statement s(
            c, QStringLiteral("INSERT INTO RB_RELATORIOS (PASTA, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, "
                              "PADRAO, COMPONENTE) VALUES (0, 'COM TIPO', 1, 0, ?, 'FRMLAYOUTTESTE', 'S', "
                              "'RELATORIO')"));
        s.execute(tr, {bytes});
        tr.commit();
    }
    // The store is registered only for this test; TearDown clears it before the store goes out of
    // scope.
    TdmRelatorios store(*dm);
    setDmRelatorios(&store);
    // The form name is given in mixed case and stored in upper case, and the test expects the
    // stored layout to be found anyway.
    ListagemDespesa comLayout(*servicos, QStringLiteral("FrmLayoutTeste"));
    EscolhasListagem e = marco();
    e.restos = false;
    OpcoesListagem o = opcoesDe({QStringLiteral("Entidade")});
    o.discriminacao = true;
    ASSERT_TRUE(comLayout.imprime(e, o, nullptr, nullptr));
    const report::Document& doc = documentos.back();
    // With restos off, commitments 00101 and 00102 are budgetary and 00104 is extra-budgetary, so
    // the total is 1000.10 + 450.00 + 99.99 = 1.550,09.
    EXPECT_EQ(textos(doc, QStringLiteral("ppLabel9")),
              (QStringList{QStringLiteral("ORÇAMENTÁRIA"), QStringLiteral("ORÇAMENTÁRIA"),
                           QStringLiteral("EXTRA ORÇAMENTÁRIA")}));
    // The stored layout loads over the configured levels: its groups (none shown) are the ones printed;
    // the rows keep the order of the chosen level.
    EXPECT_TRUE(textos(doc, QStringLiteral("COD0")).isEmpty());
    EXPECT_EQ(textos(doc, QStringLiteral("ppNempg")),
              (QStringList{QStringLiteral("00101"), QStringLiteral("00102"), QStringLiteral("00104")}));
    EXPECT_TRUE(textos(doc, QStringLiteral("ppDBMemo1")).isEmpty());
    EXPECT_EQ(textos(doc, QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.550,09")});
}

// The document is written as a PDF with the first print options' PDF settings and read back with
// pdftotext -layout. The test then checks that the title, the column header, a level name, a
// value, the total and the stage label all survive as text.
TEST_F(ListagemDespesaTest, OnePdfReadBack) {
    const report::Document& doc = imprime(marco(), opcoesDe({QStringLiteral("Função")}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    report::writePdfFile(doc, pdf, opcoes.front().pdf);
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* esperado : {"EMPENHOS DE 01/03/2014 A 31/03/2014", "Emp. \\ Liq. \\ Pag.",
                                 "ADMINISTRAÇÃO", "1.000,10", "TOTAL GERAL", "1.800,34", "EMPENHADA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
