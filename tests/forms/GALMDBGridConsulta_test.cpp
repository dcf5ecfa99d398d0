// The search grid: the sort by title clicks with its arrow, the row colours, and the marks as check
// boxes or radio buttons (kept as pending changes, never saved).
#include "forms/GALMDBGridConsulta.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

using namespace karvo;
using namespace karvo::forms;
using dataset::DataSet;
using dataset::FieldDef;

namespace {

// Fixture with a three-row table (CODIGO, NOME, CK) shown in a search grid. The rows go in as
// BETA, GAMA, ALFA, so any sort by NOME or CODIGO visibly reorders them, and every row starts with
// the mark "N".
class GradeConsultaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.createDataSet(
            {FieldDef::integer("CODIGO"), FieldDef::string("NOME", 20), FieldDef::string("CK", 1)});
        for (auto [codigo, nome] : {std::pair{2, "BETA"}, std::pair{1, "GAMA"}, std::pair{3, "ALFA"}}) {
            t.append();
            t.setValue("CODIGO", codigo);
            t.setValue("NOME", QString::fromLatin1(nome));
            t.setValue("CK", QStringLiteral("N"));
            t.post();
        }
        // The appends are merged out of the change log before logging starts, so changeCount
        // counts only what a test does afterwards; the mark tests compare it with 0.
        t.mergeChangeLog();
        t.setLogChanges(true);
        t.first();
        g = std::make_unique<TGALMDBGridConsulta>(&t);
        g->show();
    }
    // Reads each row by index with valueAt rather than by moving the cursor, so checking the order
    // leaves the current record alone; the sort test depends on that.
    QStringList nomes() {
        QStringList n;
        for (int row = 0; row < t.recordCount(); ++row)
            n << t.valueAt(row, t.fieldIndex("NOME")).toString();
        return n;
    }
    QStringList marcas() {
        QStringList m;
        for (int row = 0; row < t.recordCount(); ++row)
            m << t.valueAt(row, t.fieldIndex("CK")).toString();
        return m;
    }
    // Emits the header signal directly, standing for a click on the title without a mouse event.
    void clicaTitulo(int coluna) { emit g->horizontalHeader()->sectionClicked(coluna); }

    DataSet t;
    std::unique_ptr<TGALMDBGridConsulta> g;
};

TEST_F(GradeConsultaTest, ATitleClickedThreeTimesSortsUpDownUpWithTheArrowAndKeepsTheRow) {
    EXPECT_EQ(g->colunaOrdenada(), -1);
    EXPECT_TRUE(g->retanguloSeta(1).isEmpty());
    // GAMA sits at row 1 before the sort and at row 2 after an ascending one. The asString checks
    // below show that the current record follows GAMA through every re-sort, not the row position.
    t.moveTo(1);  // GAMA
    clicaTitulo(1);
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_EQ(g->colunaOrdenada(), 1);
    EXPECT_FALSE(g->ordemDecrescente());
    EXPECT_TRUE(g->CliqueNoTitulo());
    EXPECT_EQ(t.asString("NOME"), "GAMA");
    EXPECT_FALSE(g->retanguloSeta(1).isEmpty());
    clicaTitulo(1);
    EXPECT_EQ(nomes(), (QStringList{"GAMA", "BETA", "ALFA"}));
    EXPECT_TRUE(g->ordemDecrescente());
    EXPECT_EQ(t.asString("NOME"), "GAMA");
    clicaTitulo(1);
    EXPECT_EQ(nomes(), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_FALSE(g->ordemDecrescente());
    EXPECT_EQ(t.asString("NOME"), "GAMA");
    // The grid's current index and the table's record number still agree after three re-sorts.
    EXPECT_EQ(g->currentIndex().row(), t.recNo());
    // Another column starts ascending; the arrow moves there.
    clicaTitulo(0);
    // By CODIGO ascending the order is GAMA (1), BETA (2), ALFA (3), so the first click on this
    // column sorts up.
    EXPECT_EQ(nomes(), (QStringList{"GAMA", "BETA", "ALFA"}));
    EXPECT_EQ(g->colunaOrdenada(), 0);
    EXPECT_FALSE(g->ordemDecrescente());
    EXPECT_TRUE(g->retanguloSeta(1).isEmpty());
    // A click on a row ends the title click.
    emit g->clicked(g->model()->index(0, 0));
    EXPECT_FALSE(g->CliqueNoTitulo());
}

// The memo OBS, the blob FOTO and TOTAL, a plain string column that is declared calculated, refuse
// the title click. The table's sort stays empty and colunaOrdenada stays -1, while NOME in column
// 0 still sorts.
TEST(GradeConsultaCalculadas, CalculatedMemoAndBlobColumnsDoNotSort) {
    DataSet t;
    t.createDataSet({FieldDef::string("NOME", 10), FieldDef::memo("OBS"), FieldDef::blob("FOTO"),
                     FieldDef::string("TOTAL", 10)});
    for (const char* nome : {"B", "A"}) {
        t.append();
        t.setValue("NOME", QString::fromLatin1(nome));
        t.setValue("OBS", QString::fromLatin1(nome));
        t.setValue("TOTAL", QString::fromLatin1(nome));
        t.post();
    }
    TGALMDBGridConsulta g(&t);
    g.setCamposCalculados({"TOTAL"});
    g.show();
    for (int coluna : {1, 2, 3}) {
        emit g.horizontalHeader()->sectionClicked(coluna);
        EXPECT_TRUE(t.sort().isEmpty()) << coluna;
        EXPECT_EQ(g.colunaOrdenada(), -1);
    }
    emit g.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g.colunaOrdenada(), 0);
}

TEST_F(GradeConsultaTest, TheArrowFollowsTheTitleAlignment) {
    clicaTitulo(1);
    QHeaderView* h = g->horizontalHeader();
    const int esquerda = h->sectionViewportPosition(1);
    const int largura = h->sectionSize(1);
    const int titulo =
        h->fontMetrics().horizontalAdvance(g->model()->headerData(1, Qt::Horizontal).toString());
    // A left-aligned title puts the 16×16 arrow at the top, 5 pixels past the end of the title
    // text. A right-aligned one puts it so that it ends where the title text begins, and a centred
    // title gets no arrow.
    EXPECT_EQ(g->retanguloSeta(1), QRect(esquerda + titulo + 5, 0, 16, 16));
    g->setAlinhamentoTitulo(1, Qt::AlignRight);
    EXPECT_EQ(g->retanguloSeta(1), QRect(esquerda + largura - titulo - 16, 0, 16, 16));
    g->setAlinhamentoTitulo(1, Qt::AlignHCenter);
    EXPECT_TRUE(g->retanguloSeta(1).isEmpty());
    // The other titles carry no arrow.
    EXPECT_TRUE(g->retanguloSeta(0).isEmpty());
}

TEST_F(GradeConsultaTest, RowsArePaintedByRecordNumberAndTheCurrentRowStandsOut) {
    // Row 2 is current, so it takes CorLinha. Row 0 takes CorImpar and row 1 CorPar, and a focused
    // cell takes CorFoco whatever its row.
    t.moveTo(2);
    EXPECT_EQ(g->cellColors(0, 0, false).background, g->CorImpar);
    EXPECT_EQ(g->cellColors(1, 0, false).background, g->CorPar);
    EXPECT_EQ(g->cellColors(2, 0, false).background, g->CorLinha);
    EXPECT_EQ(g->cellColors(0, 0, true).background, g->CorFoco);
    EXPECT_EQ(g->CorImpar, QColor(247, 247, 239));
    EXPECT_EQ(g->CorPar, QColor(239, 239, 230));
    EXPECT_EQ(g->CorFoco, QColor(247, 222, 156));
    // The callback gets the table and the row. Row 1 holds CODIGO 1 (GAMA), so only its text turns
    // red.
    g->setCorDoTexto([](const DataSet& d, int row) {
        return d.valueAt(row, d.fieldIndex("CODIGO")).toInt() == 1 ? QColor(Qt::red) : QColor(Qt::black);
    });
    EXPECT_EQ(g->cellColors(1, 0, false).text, QColor(Qt::red));
    EXPECT_EQ(g->cellColors(0, 0, false).text, QColor(Qt::black));
}

TEST_F(GradeConsultaTest, CheckBoxMarksFlipOnTheMarkColumnOnly) {
    g->setCampoCK("CK");
    g->setCheckBox(true);
    EXPECT_FALSE(g->RadioButton());
    g->setCampoCKEditar(true);
    t.moveTo(0);
    // CellClick acts on the current record, and only column 2 is CK. Trace: row 0 is marked "S",
    // row 2 is marked "S", then row 0 flips back to "N". Once AutoCheck is on, a click on column 0
    // flips row 1 as well.
    g->CellClick(1);  // not the mark column, no AutoCheck
    EXPECT_EQ(marcas(), (QStringList{"N", "N", "N"}));
    g->CellClick(2);
    t.moveTo(2);
    g->CellClick(2);
    EXPECT_EQ(marcas(), (QStringList{"S", "N", "S"}));
    t.moveTo(0);
    g->CellClick(2);
    EXPECT_EQ(marcas(), (QStringList{"N", "N", "S"}));
    g->setAutoCheck(true);
    t.moveTo(1);
    g->CellClick(0);
    EXPECT_EQ(marcas(), (QStringList{"N", "S", "S"}));
    // The marks are pending changes, never saved.
    EXPECT_GT(t.changeCount(), 0);
}

TEST_F(GradeConsultaTest, RadioMarksLeaveOneRowMarked) {
    g->setCampoCK("CK");
    g->setRadioButton(true);
    EXPECT_FALSE(g->CheckBox());
    g->setCampoCKEditar(true);
    t.moveTo(0);
    // With radio buttons, marking row 2 clears row 0's mark, and the current record stays on row
    // 2.
    g->CellClick(2);
    t.moveTo(2);
    g->CellClick(2);
    EXPECT_EQ(marcas(), (QStringList{"N", "N", "S"}));
    EXPECT_EQ(t.recNo(), 2);
}

TEST_F(GradeConsultaTest, MarksStayWhenTheyAreNotEditableOrThereIsNoMarkColumn) {
    g->setCheckBox(true);
    g->setCampoCKEditar(true);
    // With no mark column set and editing allowed, the click changes nothing. With the mark column
    // set but not editable, it changes nothing either, and no pending change is left.
    g->CellClick(2);  // no mark column
    g->setCampoCK("CK");
    g->setCampoCKEditar(false);
    g->CellClick(2);
    EXPECT_EQ(marcas(), (QStringList{"N", "N", "N"}));
    EXPECT_EQ(t.changeCount(), 0);
}

}  // namespace
