// The report designer's commands through its own controls and real mouse and key events: every kind
// of element, several selected at once, copy and paste, align and same size, bands and groups, the
// property panel, undo and redo of each, the snap grid and its settings file, and the preview with
// the report's own rows.
#include "../ReportTestSupport.h"
#include "../SampleReports.h"

#include "platform/report/Calc.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PdfExport.h"
#include "platform/report/TextDump.h"
#include "platform/report/ui/DesignCanvas.h"
#include "platform/report/ui/LayoutDesigner.h"
#include "platform/report/ui/PropertyPanel.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace karvo::report;
using karvo::report::test::sampleRows;
using karvo::report::test::textsOf;

namespace {

// The designer's settings path is global. Each test points it into its own temporary directory and
// puts the previous path back in TearDown, so grid and window settings written here stay out of
// other tests. The report has a 5 mm detail band with one money field, fldValor, that most tests
// act on; d is the designer opened on it.
struct Designer : ::testing::Test {
    QTemporaryDir dir;
    RowsPipeline rows = sampleRows();
    // A second pipeline with columns CODIGO and NOME and no rows; it is bound only where a
    // sub-report needs it.
    RowsPipeline outras{QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")}};
    Report report{QStringLiteral("Teste")};
    // Held by pointer so abre can destroy the designer and build a new one on the changed report.
    std::unique_ptr<LayoutDesigner> d;
    QString iniAnterior;

    void SetUp() override {
        iniAnterior = LayoutDesigner::settingsPath();
        LayoutDesigner::setSettingsPath(dir.filePath(QStringLiteral("RBuilder.ini")));
        report.pipeline = QStringLiteral("linhas");
        report.bindPipeline(QStringLiteral("linhas"), &rows);
        report.detail().height = 5;
        // At x 100 and 30 × 4 mm; tests compare against this rect after moves, resizes and undo.
        auto* v = report.detail().add<DataField>(QStringLiteral("fldValor"), QRectF(100, 0, 30, 4));
        v->field = QStringLiteral("VALOR");
        v->format = karvo::report::test::kMoney;
        // Opened after the report is complete, because the designer starts from the report's
        // state.
        abre();
    }
    void TearDown() override {
        // The designer goes away before the settings path is restored, while the temporary file is
        // still the current one.
        d.reset();
        LayoutDesigner::setSettingsPath(iniAnterior);
    }
    // Replacing the designer is how tests make it see a new pipeline binding or read the settings
    // file again. processEvents handles the events of showing the window before tests use canvas
    // coordinates.
    void abre() {
        d.reset();
        d = std::make_unique<LayoutDesigner>(report);
        d->show();
        QApplication::processEvents();
    }
    DesignCanvas* canvas() const { return d->findChild<DesignCanvas*>(); }
    PropertyPanel* painel() const { return d->findChild<PropertyPanel*>(); }
    // The serialised bytes of the working layout; comparing them before and after shows whether
    // undo and redo restore everything.
    QByteArray layout() const { return saveLayout(d->workingLayout()); }
    // Looks in the working layout, not in the report, because edits reach the report only on Ok.
    Element* el(const QString& name) const { return d->workingLayout().findElement(name); }
    // The centre of the element's area in canvas pixels, where clicks and drags land.
    QPoint centro(const QString& name) const { return canvas()->elementArea(*el(name)).center(); }
    void clica(const QString& name, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(canvas(), Qt::LeftButton, mods, centro(name));
    }
    // A check box takes clicks on its box and text only.
    static void marca(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }
    // Presses at de, makes two moves with the button held, and releases at para, so the canvas
    // gets motion before the final position.
    void arrasta(QPoint de, QPoint para) {
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, de);
        QTest::mouseMove(canvas(), (de + para) / 2);
        QTest::mouseMove(canvas(), para);
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, para);
    }
};

// For each element kind, the element is added to the selected summary band with its kind's default
// name numbered 1. One undo brings the layout bytes back, and one redo brings back the element and
// selects it again.
TEST_F(Designer, EveryKindIsAddedUndoneAndRedone) {
    struct Caso {
        ElementType tipo;
        const char* nome;
    };
    const Caso casos[] = {{ElementType::Label, "Texto1"},
                          {ElementType::Field, "Campo1"},
                          {ElementType::Expression, "Expressao1"},
                          {ElementType::Calc, "Total1"},
                          {ElementType::System, "Sistema1"},
                          {ElementType::Box, "Caixa1"},
                          {ElementType::Line, "Linha1"}};
    // The selected band is where addElement puts the new element.
    d->selectBand(&d->workingLayout().summary());
    for (const Caso& c : casos) {
        const QByteArray antes = layout();
        Element* e = d->addElement(c.tipo);
        ASSERT_NE(e, nullptr) << c.nome;
        EXPECT_EQ(e->type(), c.tipo);
        EXPECT_EQ(e->name, QString::fromLatin1(c.nome));
        EXPECT_EQ(e->band(), &d->workingLayout().summary());
        // Adding grows the band when needed, so the element lies inside it.
        EXPECT_GE(d->workingLayout().summary().height, e->rect.bottom());
        const QByteArray depois = layout();
        d->undo();
        EXPECT_EQ(layout(), antes) << c.nome;
        d->redo();
        EXPECT_EQ(layout(), depois) << c.nome;
        EXPECT_EQ(d->selectedElement()->name, QString::fromLatin1(c.nome));  // the selection comes back
    }
    // A sub-report needs a second pipeline.
    EXPECT_EQ(d->addElement(ElementType::Subreport), nullptr);
    report.bindPipeline(QStringLiteral("outras"), &outras);
    // Rebuilt so that the designer sees the new binding.
    abre();
    auto* s = dynamic_cast<Subreport*>(d->addElement(ElementType::Subreport));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->report().pipeline, QStringLiteral("OUTRAS"));  // bindings are kept upper-cased
    // A double click opens the sub-report's own layout, with the fields of its pipeline.
    QTest::mouseDClick(canvas(), Qt::LeftButton, Qt::NoModifier, centro(s->name));
    // The double click opens a nested designer as a child of this one.
    auto* inner = d->findChild<LayoutDesigner*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->pipelineFields(), (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
    // Adds a field in the sub-report's layout and sets it to NOME; Ok then carries the edit into
    // the outer working layout.
    inner->addField();
    inner->setSelectedField(QStringLiteral("NOME"));
    inner->btnOk->click();
    const auto* campo = d->workingLayout().find<DataField>(QStringLiteral("Campo1"));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->field, QStringLiteral("NOME"));
    // The new field lives in the sub-report's own report, not in the outer one.
    EXPECT_EQ(campo->band()->report(), &s->report());
    d->undo();  // the sub-report's whole edit is one step
    EXPECT_EQ(d->workingLayout().findElement(QStringLiteral("Campo1")), nullptr);
}

// A 60 × 30 px image must keep its pixel size and be placed with the same 2:1 aspect. A file with
// a picture's name but text inside must be refused with one message and no change to the layout.
TEST_F(Designer, PictureFromAFileAndAFileThatIsNoPicture) {
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(img.save(png));
    Picture* p = d->addPicture(png);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->image.size(), QSize(60, 30));
    EXPECT_NEAR(p->rect.width() / p->rect.height(), 2.0, 1e-9);

    const QString txt = dir.filePath(QStringLiteral("nao.png"));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("texto");
    f.close();
    const QByteArray antes = layout();
    // Gathers the texts of message boxes raised while it exists, read through texts() below.
    karvo::ui::MessageBox::Recorder caixas;
    EXPECT_EQ(d->addPicture(txt), nullptr);
    ASSERT_EQ(caixas.texts().size(), 1);
    EXPECT_TRUE(caixas.texts().front().contains(QStringLiteral("não é uma figura")));
    EXPECT_EQ(layout(), antes);
}

// Three elements sit in the detail band: Texto1 at (10, 0.5, 30 × 4), Campo1 at (50, 1, 20 × 3),
// and fldValor. A plain click selects one and Ctrl and Shift clicks add to it; the first clicked,
// Texto1, stays the element the others align and size to.
TEST_F(Designer, MouseSelectsSeveralAlignsAndSizesThemAlike) {
    d->selectBand(&d->workingLayout().detail());
    Element* a = d->addElement(ElementType::Label);
    Element* b = d->addElement(ElementType::Field);
    d->selectElement(a);
    d->setSelectedRect(QRectF(10, 0.5, 30, 4));
    d->selectElement(b);
    d->setSelectedRect(QRectF(50, 1, 20, 3));
    const QByteArray antes = layout();
    clica(QStringLiteral("Texto1"));
    EXPECT_EQ(d->selectedElements().size(), 1);
    clica(QStringLiteral("Campo1"), Qt::ControlModifier);

    EXPECT_EQ(d->selectedElements().size(), 2);
    clica(QStringLiteral("fldValor"), Qt::ShiftModifier);
    ASSERT_EQ(d->selectedElements().size(), 3);
    EXPECT_EQ(d->selectedElement()->name, QStringLiteral("Texto1"));
    // Tops go to Texto1's 0.5, and same size then gives 30 × 4 to all. So Campo1 becomes (50, 0.5,
    // 30, 4), and fldValor, already 30 × 4, only moves to y 0.5.
    d->alignSelected(AlignEdge::Top);
    d->sameSizeSelected(SameSize::Both);
    EXPECT_EQ(el(QStringLiteral("Campo1"))->rect, QRectF(50, 0.5, 30, 4));
    EXPECT_EQ(el(QStringLiteral("fldValor"))->rect, QRectF(100, 0.5, 30, 4));
    // Lefts go to Texto1's 10.
    d->alignSelected(AlignEdge::Left);
    EXPECT_EQ(el(QStringLiteral("fldValor"))->rect.x(), 10);
    // Ctrl + click again takes one out.
    clica(QStringLiteral("Campo1"), Qt::ControlModifier);

    EXPECT_EQ(d->selectedElements().size(), 2);
    // Three undos reach the saved bytes: the clicks changed only the selection and added no undo
    // step, while align, same size and the second align are one step each.
    for (int i = 0; i < 3; ++i)
        d->undo();
    EXPECT_EQ(layout(), antes);
}

// Uses a 2 mm grid with snapping. The move, the resize and the band height each add one undo step,
// and three undos bring back the designed rect and the 5 mm band.
TEST_F(Designer, DragsMoveOnTheGridResizeAndChangeBandHeightsEachOneUndoStep) {
    d->setGrid(2.0, true);
    const double px = canvas()->pxPerMm();
    const int passos = d->undoStack()->count();
    const QRect r = canvas()->elementArea(*el(QStringLiteral("fldValor")));
    // 10.3 mm right and 0.4 mm down: on a 2 mm grid the corner lands at 110 mm and 0 mm.
    arrasta(r.center(), r.center() + QPoint(qRound(10.3 * px), qRound(0.4 * px)));
    EXPECT_EQ(el(QStringLiteral("fldValor"))->rect, QRectF(110, 0, 30, 4));
    EXPECT_EQ(d->undoStack()->count(), passos + 1);
    const QRect r2 = canvas()->elementArea(*el(QStringLiteral("fldValor")));
    // Grabs the bottom-right corner one pixel inside and pulls 4 mm right: the width goes from 30
    // to 34, still on the grid.
    arrasta(r2.bottomRight() - QPoint(1, 1), r2.bottomRight() + QPoint(qRound(4 * px), 0));
    EXPECT_EQ(el(QStringLiteral("fldValor"))->rect, QRectF(110, 0, 34, 4));
    const QRect banda = canvas()->bandArea(d->workingLayout().detail());
    // Presses one pixel under the band's bottom, on its lower edge, and pulls 7 mm less that
    // pixel: 5 + 6.9 = 11.9, which snaps to 12.
    arrasta(QPoint(banda.left() + 5, banda.bottom() + 1),
            QPoint(banda.left() + 5, banda.bottom() + qRound(7 * px)));
    EXPECT_EQ(d->workingLayout().detail().height, 12.0);
    EXPECT_EQ(d->undoStack()->count(), passos + 3);
    d->undo();
    EXPECT_EQ(d->workingLayout().detail().height, 5.0);
    d->undo();
    d->undo();
    EXPECT_EQ(el(QStringLiteral("fldValor"))->rect, QRectF(100, 0, 30, 4));
    // Without snapping the element goes where the mouse puts it.
    d->setGrid(2.0, false);
    const QRect r3 = canvas()->elementArea(*el(QStringLiteral("fldValor")));
    arrasta(r3.center(), r3.center() + QPoint(qRound(3 * px), 0));
    // Pixel rounding leaves the position within 0.3 mm of 103.
    EXPECT_NEAR(el(QStringLiteral("fldValor"))->rect.x(), 103, 0.3);
    // A drag over the empty band selects what it touches.
    d->selectBand(&d->workingLayout().detail());
    const QRect alvo = canvas()->elementArea(*el(QStringLiteral("fldValor")));
    // Starts at an empty spot near the band's top-left and ends on fldValor's centre; the
    // rectangle touches only fldValor.
    arrasta(QPoint(banda.left() + 2, banda.top() + 1), alvo.center());
    ASSERT_EQ(d->selectedElements().size(), 1);
    EXPECT_EQ(d->selectedElement()->name, QStringLiteral("fldValor"));
}

// Covers copy with Ctrl+C, paste with Ctrl+V into another band, a repeated paste, arrow-key nudges
// and Delete. Five Ctrl+Z undo the two pastes, the move, the resize and the delete, and Ctrl+Y
// redoes the first paste; copying adds no undo step.
TEST_F(Designer, KeysCopyPasteDeleteUndoAndRedo) {
    clica(QStringLiteral("fldValor"));
    const QByteArray antes = layout();
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    d->selectBand(&d->workingLayout().summary());
    // Key events go to the focused widget, so the canvas takes focus for the paste to reach it.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(d->selectedElements().size(), 1);
    auto* copia = dynamic_cast<DataField*>(d->selectedElement());
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->band(), &d->workingLayout().summary());
    EXPECT_EQ(copia->field, QStringLiteral("VALOR"));
    // Pasted on another band, the copy keeps the source's position.
    EXPECT_EQ(copia->rect, QRectF(100, 0, 30, 4));
    EXPECT_NE(copia->name, QStringLiteral("fldValor"));
    // Pasted again on the same band: a little below and to the right, another name.
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    // A second paste on a band that already holds the copy is offset by 2 mm in each direction.
    EXPECT_EQ(d->selectedElement()->rect, QRectF(102, 2, 30, 4));
    EXPECT_EQ(d->workingLayout().summary().elements().size(), 2u);
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    // Right moves by 0.5 mm and Shift+Down grows the height by 0.5 mm, so (102, 2, 30, 4) becomes
    // (102.5, 2, 30, 4.5).
    EXPECT_EQ(d->selectedElement()->rect, QRectF(102.5, 2, 30, 4.5));
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(d->workingLayout().summary().elements().size(), 1u);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layout(), antes);
    QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(d->workingLayout().summary().elements().size(), 1u);
    // Cut takes it away and pastes back.
    d->selectElement(QStringLiteral("fldValor"));
    // Cut removes fldValor and keeps it for paste; pasted into the emptied detail band, it is that
    // band's only element again.
    d->cutSelected();
    EXPECT_EQ(el(QStringLiteral("fldValor")), nullptr);
    d->selectBand(&d->workingLayout().detail());
    d->paste();
    EXPECT_EQ(d->workingLayout().detail().elements().size(), 1u);
}

// A group added on a field selects its header, and the panel's check boxes write the group's
// keep-together and new-page flags. Removing the title band zeroes its height and drops its
// elements. All steps undo back to the starting bytes and redo to the end state.
TEST_F(Designer, BandsAndGroupsWithTheirProperties) {
    const QByteArray antes = layout();
    Group* g = d->addGroup(QStringLiteral("ENTIDADE"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(d->selectedBand(), &g->header());
    EXPECT_EQ(g->field, QStringLiteral("ENTIDADE"));
    PropertyPanel* p = painel();
    EXPECT_TRUE(p->keepTogether->isEnabled());
    EXPECT_EQ(p->groupField->findText(QStringLiteral("DESCR")), 1);  // the pipeline's own fields
    marca(p->keepTogether);
    marca(p->newPage);
    EXPECT_TRUE(d->workingLayout().groups().front()->keepTogether);
    EXPECT_TRUE(d->workingLayout().groups().front()->startOnNewPage);
    d->setBandHeight(d->selectedBand(), 8);
    d->setBandVisible(d->selectedBand(), false);
    EXPECT_FALSE(d->workingLayout().groups().front()->header().visible);
    d->addBand(BandKind::Title);
    // A new title band gets 10 mm.
    EXPECT_EQ(d->workingLayout().title().height, 10.0);
    // Puts a label in the title, so removing the band has an element to drop.
    d->addElement(ElementType::Label);
    d->removeBand(&d->workingLayout().title());
    EXPECT_EQ(d->workingLayout().title().height, 0.0);
    EXPECT_TRUE(d->workingLayout().title().elements().empty());
    // The group can be removed with its footer selected, not only its header.
    d->selectBand(&d->workingLayout().groups().front()->footer());
    d->removeSelectedGroup();
    EXPECT_TRUE(d->workingLayout().groups().empty());
    while (d->undoStack()->canUndo())
        d->undo();
    EXPECT_EQ(layout(), antes);
    while (d->undoStack()->canRedo())
        d->redo();
    EXPECT_TRUE(d->workingLayout().groups().empty());
    EXPECT_EQ(d->workingLayout().title().height, 0.0);
}

// The colour chooser is replaced by a function returning blue, so no dialog opens. With Total1 and
// fldValor both selected, every panel control must change both elements; picking the field and
// typing the format are then undone one step each.
TEST_F(Designer, ThePanelEditsEverySelectedElement) {
    PropertyPanel::setColorChooser([](const QColor&, QWidget*) { return QColor(Qt::blue); });
    d->selectBand(&d->workingLayout().detail());
    d->addElement(ElementType::Calc);
    clica(QStringLiteral("Total1"));
    clica(QStringLiteral("fldValor"), Qt::ControlModifier);
    PropertyPanel* p = painel();
    marca(p->bold);
    marca(p->underline);
    QTest::mouseClick(p->color, Qt::LeftButton);
    QTest::mouseClick(p->fill, Qt::LeftButton);
    // Index 1 of the alignment combo gives Center, as the check below shows.
    p->align->setCurrentIndex(1);
    marca(p->wordWrap);
    marca(p->autoSize);
    marca(p->borderBottom);
    // Selects the whole format text so the typing replaces it.
    p->format->selectAll();
    QTest::keyClicks(p->format, QStringLiteral("0.0"));
    EXPECT_EQ(p->field->findText(QStringLiteral("VALOR")), 2);
    p->field->setCurrentText(QStringLiteral("VALOR"));
    for (const char* nome : {"Total1", "fldValor"}) {
        const auto* t = dynamic_cast<const TextElement*>(el(QString::fromLatin1(nome)));
        EXPECT_TRUE(t->font.bold) << nome;
        EXPECT_TRUE(t->font.underline) << nome;
        EXPECT_EQ(t->color, QColor(Qt::blue)) << nome;
        EXPECT_EQ(t->background, QColor(Qt::blue)) << nome;
        EXPECT_EQ(t->hAlign, HAlign::Center) << nome;
        EXPECT_EQ(t->wrap, WrapMode::Word) << nome;
        EXPECT_TRUE(t->autoStretch) << nome;
        EXPECT_EQ(t->border.sides, int(Border::Bottom)) << nome;
        EXPECT_EQ(t->format, QStringLiteral("0.0")) << nome;
    }
    EXPECT_EQ(static_cast<Calc*>(el(QStringLiteral("Total1")))->field, QStringLiteral("VALOR"));
    // The typed format is one step, not one per key.
    d->undo();
    // The last step, the Calc's field, is undone first.
    EXPECT_TRUE(static_cast<Calc*>(el(QStringLiteral("Total1")))->field.isEmpty());
    d->undo();
    // The next undo takes back the typed format whole and restores the money format on fldValor.
    EXPECT_EQ(static_cast<TextElement*>(el(QStringLiteral("fldValor")))->format, karvo::report::test::kMoney);
    PropertyPanel::setColorChooser([](const QColor&, QWidget*) { return QColor(); });
    QTest::mouseClick(p->color, Qt::LeftButton);  // cancelled: nothing changes
    EXPECT_EQ(static_cast<TextElement*>(el(QStringLiteral("fldValor")))->color, QColor(Qt::blue));
}

// Cancel still writes the grid size, the snap flag and the window geometry to the settings file,
// and a new designer reads them back.
TEST_F(Designer, GridAndWindowAreKeptInRBuilderIni) {
    d->setGrid(2.5, false);
    d->btnCancelar->click();
    QSettings ini(LayoutDesigner::settingsPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Grade/Tamanho")).toDouble(), 2.5);
    EXPECT_FALSE(ini.value(QStringLiteral("Grade/Ajustar")).toBool());
    EXPECT_FALSE(ini.value(QStringLiteral("Janela/Geometria")).toByteArray().isEmpty());
    abre();
    EXPECT_EQ(d->gridMm(), 2.5);
    EXPECT_FALSE(d->snapToGrid());
    // With snapping off, snap returns its input unchanged.
    EXPECT_EQ(d->snap(3.3), 3.3);
    d->setGrid(2.5, true);
    // With snapping on, it rounds to the grid: 3.3 / 2.5 = 1.32, one step, so 2.5.
    EXPECT_EQ(d->snap(3.3), 2.5);
}

// previewDocument runs the working layout on the report's own rows without touching the report:
// the sample gives 9 detail rows in three ENTIDADE groups, and the footer total prints once per
// group. The setRowsReady callback runs once for the preview.
TEST_F(Designer, PreviewRunsTheEditedLayoutOnTheReportsRows) {
    const QByteArray original = saveLayout(report);
    Group* g = d->addGroup(QStringLiteral("ENTIDADE"));
    d->selectBand(&g->footer());
    auto* total = static_cast<Calc*>(d->addElement(ElementType::Calc));
    d->setSelectedField(QStringLiteral("VALOR"));
    int prontas = 0;
    d->setRowsReady([&] { ++prontas; });
    const Document doc = d->previewDocument();
    EXPECT_EQ(prontas, 1);
    EXPECT_EQ(textsOf(doc, QStringLiteral("fldValor")).size(), 9);
    EXPECT_EQ(textsOf(doc, total->name),
              (QStringList{QStringLiteral("0,30"), QStringLiteral("1.001.234,57"), QStringLiteral("0,33")}));
    EXPECT_EQ(saveLayout(report), original);  // the report keeps its layout until "Ok"
    d->btnOk->click();
    // After Ok the report has the group, and its total prints once per group.
    EXPECT_EQ(report.groups().size(), 1u);
    EXPECT_EQ(textsOf(report.run(), total->name).size(), 3);
}

}  // namespace

namespace {

// One printed item reduced to name, text, rect and kind. The defaulted == compares all four
// exactly, rects included, so two documents match only if every item sits on the same spot.
struct Posto {
    QString elemento;
    QString texto;
    QRectF rect;
    int kind;
    bool operator==(const Posto&) const = default;
};

// Flattens all pages' items in print order, so the comparison also checks order.
QVector<Posto> postos(const Document& doc) {
    QVector<Posto> out;
    for (const Page& p : doc.pages)
        for (const PageItem& i : p.items)
            out.push_back({i.elementName, i.text, i.rect, static_cast<int>(i.kind)});
    return out;
}

TEST_F(Designer, ALayoutFromEmptyReadBackFromItsTextPrintsAsPreviewed) {
    // From an empty report: a group on a field, a line and a total in its footer, a box and a picture
    // in the page header, the grand total in the summary.
    for (Band* b : d->workingLayout().bands())
        d->removeBand(b);
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(img.save(png));
    // The page header is added first; the box, picture and label go into it as the selected band.
    d->addBand(BandKind::PageHeader);
    d->addElement(ElementType::Box);
    d->setSelectedRect(QRectF(0, 0, 150, 10));
    d->addPicture(png);
    d->setSelectedRect(QRectF(1, 1, 16, 8));
    d->addLabel();
    d->setSelectedText(QStringLiteral("VALORES POR ENTIDADE"));
    d->setSelectedRect(QRectF(30, 2, 100, 6));
    // The new group's header is selected, so the ENTIDADE field goes there.
    Group* g = d->addGroup(QStringLiteral("ENTIDADE"));
    d->addField();
    d->setSelectedField(QStringLiteral("ENTIDADE"));
    d->selectBand(&d->workingLayout().detail());
    d->setBandHeight(&d->workingLayout().detail(), 5);
    d->addField();
    d->setSelectedField(QStringLiteral("VALOR"));
    d->setSelectedRect(QRectF(100, 0, 40, 4));
    d->setSelectedFormat(karvo::report::test::kMoney);
    d->selectBand(&g->footer());
    d->addElement(ElementType::Line);
    d->setSelectedRect(QRectF(100, 0, 40, 1));
    d->addElement(ElementType::Calc);
    d->setSelectedField(QStringLiteral("VALOR"));
    d->setSelectedRect(QRectF(100, 1, 40, 4));
    // Clicking Total1 makes it the selection that Ctrl+C copies.
    clica(QStringLiteral("Total1"));
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    // The new summary band becomes the selected band, so Ctrl+V puts the copy there.
    d->addBand(BandKind::Summary);
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    // The copy gets its own name, kept here to find the grand total.
    const QString geral = d->selectedElement()->name;
    const Document previa = d->previewDocument();
    EXPECT_EQ(textsOf(previa, QStringLiteral("Total1")),
              (QStringList{QStringLiteral("0,30"), QStringLiteral("1.001.234,57"), QStringLiteral("0,33")}));
    // The grand total adds the three group totals: 0,30 + 1.001.234,57 + 0,33 = 1.001.235,20.
    EXPECT_EQ(textsOf(previa, geral), QStringList{QStringLiteral("1.001.235,20")});
    d->btnOk->click();

    // The layout text (what the store keeps) read into another report with the same rows.
    const QByteArray guardado = saveLayout(report);
    Report outro(QStringLiteral("Outro"));
    outro.bindPipeline(QStringLiteral("linhas"), &rows);
    // Loaded into a report that has only the pipeline binding under the same name, so everything
    // it prints comes from the layout bytes.
    loadLayoutInto(outro, guardado);
    const Document impresso = outro.run();
    EXPECT_EQ(dumpText(impresso), dumpText(previa));
    // Beyond the text dump, every item's place and kind must match the preview.
    EXPECT_EQ(postos(impresso), postos(previa));
    int figuras = 0, caixas = 0, linhas = 0;
    for (const Posto& p : postos(impresso)) {
        figuras += p.kind == static_cast<int>(ItemKind::Picture);
        caixas += p.kind == static_cast<int>(ItemKind::Box);
        linhas += p.kind == static_cast<int>(ItemKind::Line);
    }
    EXPECT_EQ(figuras, 1);
    EXPECT_EQ(caixas, 1);
    // The line items are the footer rule printed once for each of the three groups.
    EXPECT_EQ(linhas, 3);
    const QString pdf = dir.filePath(QStringLiteral("desenhado.pdf"));
    // Writes the document to PDF, and pdftotext -layout reads the text back, so the three strings
    // must come out of the PDF itself, not only out of the document.
    writePdfFile(impresso, pdf);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 60 s for the tool to finish.
    texto.waitForFinished(60000);
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* esperado : {"VALORES POR ENTIDADE", "1.001.234,57", "1.001.235,20"})
        EXPECT_TRUE(lido.contains(QString::fromUtf8(esperado))) << esperado << "\n" << lido.toStdString();
}

}  // namespace
