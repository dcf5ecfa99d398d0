// The expense listing's layout built from an empty report in the designer (a group on a field, lines,
// a box, a picture, totals), stored through the layout manager as the default, read back from
// RB_RELATORIOS by a new listing and printed exactly as the designer previewed it; the manager and
// the designer preview the listing's real rows.
#include "../ReportsTestSupport.h"

#include "platform/report/Calc.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PdfExport.h"
#include "platform/report/TextDump.h"
#include "platform/report/ui/DesignCanvas.h"
#include "platform/report/ui/LayoutDesigner.h"
#include "reports/expenses/ListaEmpPorCodRelatorio.h"
#include "reports/layouts/URelatorio.h"
#include "reports/layouts/UdmRelatorios.h"

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;
using report::Band;
using report::BandKind;
using report::Document;
using report::ElementType;
using report::LayoutDesigner;

namespace {

class DesenhoListagemTest : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/listagem_despesa.sql"));
    }
    void SetUp() override {
        ReportsTest::SetUp();
        iniAnterior = LayoutDesigner::settingsPath();
        LayoutDesigner::setSettingsPath(dir.filePath(QStringLiteral("RBuilder.ini")));
        PerguntaNome::clearNextAnswers();
        db::Connection& c = dm->Conexao();
        c.execute(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        c.execute(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'N'"));
        store = std::make_unique<TdmRelatorios>(*dm);
        setDmRelatorios(store.get());
    }
    void TearDown() override {
        setDmRelatorios(nullptr);
        store.reset();
        LayoutDesigner::setSettingsPath(iniAnterior);
        ReportsTest::TearDown();
    }
    static EscolhasListagem marco() {
        EscolhasListagem e;
        e.orc = e.extra = e.restos = true;
        e.dataInicial = QDate(2014, 3, 1);
        e.dataFinal = QDate(2014, 3, 31);
        return e;
    }
    static OpcoesListagem opcoesDe() {
        OpcoesListagem o;
        o.dataInicialTexto = QStringLiteral("01/03/2014");
        o.dataFinalTexto = QStringLiteral("31/03/2014");
        return o;
    }

    // The whole layout, from an empty report, as a user lays it out.
    void desenha(LayoutDesigner& d, const QString& figura) {
        report::Report& w = d.workingLayout();
        while (!w.groups().empty()) {
            d.selectBand(&w.groups().front()->header());
            d.removeSelectedGroup();
        }
        for (Band* b : w.bands())
            d.removeBand(b);
        for (Band* b : w.bands())
            ASSERT_TRUE(b->isEmpty()) << b->name.toStdString();

        d.addBand(BandKind::PageHeader);
        d.setBandHeight(&w.pageHeader(), 14);
        auto* caixa = d.addElement(ElementType::Box);
        d.setSelectedRect(QRectF(0, 0, 190, 12));
        ASSERT_NE(caixa, nullptr);
        ASSERT_NE(d.addPicture(figura), nullptr);
        d.setSelectedRect(QRectF(2, 1, 20, 10));
        d.addLabel();
        d.setSelectedText(QStringLiteral("DESPESAS POR TIPO"));
        d.setSelectedRect(QRectF(40, 3, 120, 6));
        d.editSelected(QStringLiteral("Fonte"), [](report::Element& e) {
            static_cast<report::TextElement&>(e).font.bold = true;
            static_cast<report::TextElement&>(e).font.pointSize = 12;
        });

        ASSERT_TRUE(d.pipelineFields().contains(QStringLiteral("EXTRA")));
        report::Group* g = d.addGroup(QStringLiteral("EXTRA"));
        ASSERT_NE(g, nullptr);
        d.addField();
        d.setSelectedField(QStringLiteral("EXTRA"));
        d.setSelectedRect(QRectF(0, 0.5, 20, 4));

        d.selectBand(&w.detail());
        d.setBandHeight(&w.detail(), 5);
        const struct {
            const char* campo;
            QRectF rect;
            const char* formato;
        } campos[] = {{"NEMPG", {0, 0, 15, 4}, "00000"},
                      {"NOME", {20, 0, 100, 4}, ""},
                      {"VA", {150, 0, 40, 4}, "#,0.00;-#,0.00"}};
        for (const auto& c : campos) {
            d.selectBand(&w.detail());
            d.addField();
            d.setSelectedField(QString::fromLatin1(c.campo));
            d.setSelectedRect(c.rect);
            d.setSelectedFormat(QString::fromLatin1(c.formato));
        }

        // The group footer: a line over the group's total, the total copied from the detail's value
        // with the keyboard and made a Calc.
        d.selectBand(&g->footer());
        d.addElement(ElementType::Line);
        d.setSelectedRect(QRectF(150, 0, 40, 1));
        auto* soma = static_cast<report::Calc*>(d.addElement(ElementType::Calc));
        d.setSelectedField(QStringLiteral("VA"));
        d.setSelectedRect(QRectF(150, 1, 40, 4));
        d.setSelectedFormat(QStringLiteral("#,0.00;-#,0.00"));
        EXPECT_EQ(soma->field, QStringLiteral("VA"));
        // A paste reloads the working layout: the name is kept now, the element is not used after it.
        nomeSoma = soma->name;

        d.addBand(BandKind::Summary);
        d.addLabel();
        d.setSelectedText(QStringLiteral("TOTAL GERAL"));
        d.setSelectedRect(QRectF(100, 1, 40, 4));
        // The group's total, copied and pasted into the summary with the keys, totals every row there.
        auto* canvas = d.findChild<report::DesignCanvas*>();
        ASSERT_NE(canvas, nullptr);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->elementArea(*soma).center());
        ASSERT_EQ(d.selectedElement(), soma);
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
        d.selectBand(&w.summary());
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(d.selectedElement()->band(), &w.summary());
        ASSERT_EQ(d.selectedElement()->type(), ElementType::Calc);
        totalGeral = d.selectedElement()->name;
    }

    QTemporaryDir dir;
    QString iniAnterior;
    std::unique_ptr<TdmRelatorios> store;
    QString totalGeral;
    QString nomeSoma;
};

struct Item {
    QString elemento;
    QString texto;
    QRectF rect;
    int pagina;
    bool operator==(const Item&) const = default;
};

QVector<Item> itens(const Document& doc) {
    QVector<Item> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::PageItem& i : doc.pages[p].items)
            out.push_back({i.elementName, i.text, i.rect, p + 1});
    return out;
}

TEST_F(DesenhoListagemTest, ALayoutDesignedFromEmptyIsStoredAsDefaultAndPrintsAsPreviewed) {
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    const QString figura = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(figura));

    // The listing's window opens the manager on the rows its choices give.
    ListagemDespesa listagem(*servicos, QStringLiteral("FrmEmpPorCod"));
    ASSERT_TRUE(listagem.preparaLinhas(marco(), opcoesDe(), nullptr));
    TFRelatorio janela(*dm);
    janela.Formulario = QStringLiteral("FrmEmpPorCod");
    janela.Relatorio = janela.Rel_Original = &listagem.RELATORIO();
    janela.FormShow();
    PerguntaNome::setNextAnswer(QStringLiteral("Por tipo"));
    janela.BtnNovoClick();
    ASSERT_EQ(janela.lvRelatorios->topLevelItemCount(), 1);
    const int codigo = janela.cdsItem().value(QStringLiteral("CODIGO")).toInt();
    ASSERT_TRUE(janela.selecionaCodigo(codigo));
    // The manager's preview shows the listing's rows and its real total.
    const qsizetype linhasDoPeriodo = textos(janela.visualizacao(), QStringLiteral("ppNempg")).size();
    EXPECT_GE(linhasDoPeriodo, 3);
    EXPECT_EQ(textos(janela.visualizacao(), QStringLiteral("ppSomaGeral")),
              QStringList{QStringLiteral("1.800,34")});

    Document previa;
    janela.setDesigner([&](report::Report& r, QWidget* pai) {
        LayoutDesigner d(r, pai);
        d.show();
        desenha(d, figura);
        previa = d.previewDocument();
        d.btnOk->click();
        return d.result() == QDialog::Accepted;
    });
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela.BtnAlterarClick();
    janela.BtnPadraoClick();
    listagem.fechaLinhas();
    if (HasFatalFailure())
        return;

    // The designer's preview: real rows, one total per group, the grand total.
    EXPECT_EQ(textos(previa, QStringLiteral("Campo2")).size(), linhasDoPeriodo);
    const qsizetype grupos = textos(previa, nomeSoma).size();
    EXPECT_GE(grupos, 2);  // budget and non-budget records
    EXPECT_EQ(textos(previa, totalGeral), QStringList{QStringLiteral("1.800,34")});

    // A new window of the listing reads the default from the store and prints it as previewed.
    ListagemDespesa outra(*servicos, QStringLiteral("FrmEmpPorCod"));
    ASSERT_TRUE(outra.imprime(marco(), opcoesDe(), nullptr, nullptr));
    const Document& impresso = documentos.back();
    EXPECT_EQ(report::dumpText(impresso), report::dumpText(previa));
    EXPECT_EQ(itens(impresso), itens(previa));
    int figuras = 0, caixas = 0, linhas = 0;
    for (const report::PageItem& i : impresso.pages.front().items) {
        figuras += i.kind == report::ItemKind::Picture;
        caixas += i.kind == report::ItemKind::Box;
        linhas += i.kind == report::ItemKind::Line;
    }
    EXPECT_EQ(figuras, 1);
    EXPECT_GE(caixas, 1);
    EXPECT_EQ(linhas, grupos);  // one per group footer, all on the first page

    const QString pdf = dir.filePath(QStringLiteral("desenhado.pdf"));
    report::writePdfFile(impresso, pdf, opcoes.back().pdf);
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* esperado : {"DESPESAS POR TIPO", "TOTAL GERAL", "1.800,34", "00101"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
