// Texts that wrap and make their band grow; what lies under them floats down; band-high rules and boxes
// follow; a band taller than a page is split across pages.

#include "ReportTestSupport.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TextDump.h"
#include "platform/report/TextMeasurer.h"

#include <gtest/gtest.h>

using namespace karvo::report;
using karvo::report::test::placed;

namespace {

// Long enough to wrap into more than three lines at 40 mm. Its words are separated by single
// blanks, which the word-wrap test needs in order to rebuild it by joining the lines with one
// blank each.
const QString kLongText = QStringLiteral(
    "Aquisição de material de expediente para as escolas da rede municipal de ensino, conforme processo "
    "licitatório na modalidade pregão presencial, incluindo papel sulfite, canetas, lápis, borrachas, "
    "grampeadores e demais itens relacionados no termo de referência anexo ao edital.");

// Walks the pages and their items in print order and returns the item of the given element that
// comes after `occurrence` earlier ones, or nullptr when there are fewer. The count drops only on
// a name match, because && stops first: with occurrence 1, the first match turns it to 0 and the
// second match returns. The pointer points into doc and lives as long as doc does.
const PageItem* itemOf(const Document& doc, const QString& element, int occurrence = 0) {
    for (const Page& page : doc.pages) {
        for (const PageItem& item : page.items) {
            if (item.elementName == element && occurrence-- == 0)
                return &item;
        }
    }
    return nullptr;
}

// Rebuilds the text from wrapped lines, putting back one blank at each break. Equality with the
// source shows that word wrap dropped or added nothing but the blanks it broke at.
QString joinedWords(const QVector<TextLine>& lines) {
    QStringList parts;
    for (const TextLine& l : lines)
        parts << l.text;
    return parts.join(u' ');
}

// A detail band of 10 mm holds a fill box and a rule that follow the band's height, a growing memo
// field at the top-left, one label 1 mm under the memo and one beside it. The pipeline starts
// without rows; each test adds its own before run.
struct Memo : ::testing::Test {
    Report report{QStringLiteral("Memo")};
    RowsPipeline rows{{"OBS"}};
    // Points at the memo field built in SetUp, so a test can change its wrap, stretch or size
    // before running.
    DataField* obs = nullptr;

    void SetUp() override {
        report.pipeline = QStringLiteral("DADOS");
        // The report reads its rows from the pipeline bound under the name set just above.
        report.bindPipeline(QStringLiteral("DADOS"), &rows);
        Band& detail = report.detail();
        detail.height = 10;
        auto* box = detail.add<Box>("quadro", QRectF(0, 0, 150, 10));
        // With ToBand and no border sides, the box's printed height is the band's final height,
        // and the tests read that height off it.
        box->stretch = StretchMode::ToBand;
        box->border.sides = 0;
        box->fill = QColor(192, 220, 192);
        obs = detail.add<DataField>("obs", QRectF(0, 0, 40, 4));
        obs->field = QStringLiteral("OBS");
        obs->wrap = WrapMode::Word;
        // Word wrap plus autoStretch lets the field grow to as many lines as its text needs
        // instead of keeping 4 mm.
        obs->autoStretch = true;
        // Its top at 5 mm lies under the memo's bottom at 4 mm, so it floats down when the memo
        // grows.
        detail.add<Label>("abaixo", QRectF(0, 5, 40, 4))->text = QStringLiteral("linha de baixo");
        // It has the same top as the memo but sits to its right, so it is beside the memo and must
        // not move.
        detail.add<Label>("lado", QRectF(50, 0, 40, 4))->text = QStringLiteral("ao lado");
        // A zero-width rect 10 mm high drawn on its left side makes a vertical rule at 45 mm that
        // stretches with the band like the box.
        auto* rule = detail.add<Line>("regua", QRectF(45, 0, 0, 10));
        rule->side = LineSide::Left;
        rule->stretch = StretchMode::ToBand;
    }
};

TEST_F(Memo, LongTextWrapsAndTheBandGrows) {
    rows.addRow({kLongText});
    // The second row fits on one line, so its band must come back to the designed 10 mm rather
    // than keep the first row's growth.
    rows.addRow({QStringLiteral("curto")});
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);

    const PageItem* memo = itemOf(doc, "obs");
    ASSERT_NE(memo, nullptr);
    const int n = memo->lines.size();
    ASSERT_GT(n, 3);
    for (const TextLine& line : memo->lines) {
        EXPECT_LE(line.widthMm, 40.0 + 1e-6) << line.text.toStdString();
    }
    EXPECT_EQ(joinedWords(memo->lines), kLongText);

    const double lh = TextMeasurer::lineHeightMm(obs->font);
    // Growth is the extra height beyond the designed 4 mm: with, say, 6 lines of 3.5 mm, the memo
    // is 21 mm and everything under it moves 17 mm.
    const double growth = n * lh - 4.0;
    // The memo sits at y 0, so its top is the top of the first row.
    const double rowTop = memo->rect.top();
    EXPECT_NEAR(memo->rect.height(), n * lh, 1e-9);
    // Under the memo: moved down by its growth. Beside it: where it was.
    EXPECT_NEAR(itemOf(doc, "abaixo")->rect.top(), rowTop + 5 + growth, 1e-9);
    EXPECT_NEAR(itemOf(doc, "lado")->rect.top(), rowTop, 1e-9);
    // The band keeps the 1 mm under its lowest element: 10 + growth; rule and box reach its bottom.
    const double bandHeight = 10 + growth;
    EXPECT_NEAR(itemOf(doc, "quadro")->rect.height(), bandHeight, 1e-9);
    EXPECT_NEAR(itemOf(doc, "regua")->line.length(), bandHeight, 1e-9);
    // Rows follow one another with no gap, so the second memo starts right under the grown band.
    EXPECT_NEAR(itemOf(doc, "obs", 1)->rect.top(), rowTop + bandHeight, 1e-9);
    // The short row keeps the designed height.
    EXPECT_NEAR(itemOf(doc, "quadro", 1)->rect.height(), 10.0, 1e-9);
}

TEST_F(Memo, WithoutStretchTheTextKeepsItsHeight) {
    obs->autoStretch = false;
    // An 8 mm box holds several lines, so the test sees the text cut at whole lines rather than
    // squeezed.
    obs->rect.setHeight(8);
    rows.addRow({kLongText});
    const Document doc = report.run();
    const PageItem* memo = itemOf(doc, "obs");
    const double lh = TextMeasurer::lineHeightMm(obs->font);
    EXPECT_NEAR(memo->rect.height(), 8.0, 1e-9);
    // Lines are counted by truncation: with 3.5 mm lines, 8 / 3.5 = 2.29 gives 2 lines, and the
    // rest of the text is not printed.
    EXPECT_EQ(memo->lines.size(), static_cast<int>(8.0 / lh));
    // Nothing grew, so the band, and the box that follows it, keep 10 mm.
    EXPECT_NEAR(itemOf(doc, "quadro")->rect.height(), 10.0, 1e-9);
}

TEST_F(Memo, WrapAnywhereBreaksALongToken) {
    obs->wrap = WrapMode::Anywhere;
    // Seventy characters with no blank are too wide for 40 mm, so word wrap would have nowhere to
    // break.
    const QString token = QString(60, u'X') + QStringLiteral("1234567890");
    rows.addRow({token});
    const Document doc = report.run();
    const PageItem* memo = itemOf(doc, "obs");
    ASSERT_GT(memo->lines.size(), 1);
    QString joined;
    for (const TextLine& l : memo->lines) {
        EXPECT_LE(l.widthMm, 40.0 + 1e-6);
        joined += l.text;
    }
    // The lines are joined with no separator, because an anywhere break drops no character.
    EXPECT_EQ(joined, token);
}

TEST_F(Memo, ATextTallerThanAPageContinuesOnTheNext) {
    QStringList paragraphs;
    // Each paragraph ends at a newline, and 140 mm is wide enough for each one, so the field needs
    // 120 lines, more than an A4 body holds.
    for (int i = 1; i <= 120; ++i)
        paragraphs << QStringLiteral("Parágrafo %1 da discriminação.").arg(i);
    obs->rect.setWidth(140);  // one line per paragraph
    rows.addRow({paragraphs.join(u'\n')});
    rows.addRow({QStringLiteral("depois")});
    const Document doc = report.run();
    ASSERT_GE(doc.pageCount(), 2) << dumpText(doc).toStdString();

    QStringList printed;
    // Gathers every piece of the memo across pages, in order, leaving out the second row's.
    // Splitting at newlines must give the 120 paragraphs once each, so the split neither loses nor
    // repeats a line at a page break.
    for (const auto& p : placed(doc, "obs")) {
        if (p.text != QStringLiteral("depois"))
            printed += p.text.split(u'\n');
    }
    EXPECT_EQ(printed, paragraphs);
    // Nothing crosses the body's bottom (A4: 297 - 6.35).
    for (const Page& page : doc.pages) {
        for (const PageItem& item : page.items) {
            if (item.kind == ItemKind::Text) {
                // A text item's bottom is its top plus its line count times its line height.
                EXPECT_LE(item.rect.top() + item.lines.size() * item.lineHeightMm, 297 - 6.35 + 1e-6);
            }
        }
    }
    // The second row prints after all pieces of the first.
    EXPECT_EQ(placed(doc, "obs").last().text, QStringLiteral("depois"));
}

// ToRow makes the caption take the height of the tallest cell beside it in the same row. The label
// under both at 5 mm floats down to the grown value's bottom.
TEST(RowCells, CellsOfARowStretchTogether) {
    Report report;
    // The pipeline is built with its one row at once, instead of adding rows later.
    RowsPipeline rows({"VALOR"}, {{kLongText}});
    report.setDataPipeline(&rows);
    Band& detail = report.detail();
    detail.height = 10;
    auto* caption = detail.add<Label>("rotulo", QRectF(0, 0, 30, 5));
    caption->text = QStringLiteral("OBJETO:");
    caption->stretch = StretchMode::ToRow;
    caption->background = QColor(192, 192, 192);
    auto* value = detail.add<DataField>("valor", QRectF(30, 0, 60, 5));
    value->field = QStringLiteral("VALOR");
    value->wrap = WrapMode::Word;
    value->autoStretch = true;
    detail.add<Label>("proxima", QRectF(0, 5, 30, 5))->text = QStringLiteral("PRAZO:");

    const Document doc = report.run();
    const PageItem* v = itemOf(doc, "valor");
    const PageItem* c = itemOf(doc, "rotulo");
    // The value must grow first; otherwise equal heights would prove nothing.
    ASSERT_GT(v->rect.height(), 5.0);
    EXPECT_NEAR(c->rect.height(), v->rect.height(), 1e-9);
    EXPECT_NEAR(itemOf(doc, "proxima")->rect.top(), v->rect.bottom(), 1e-9);
}

}  // namespace
