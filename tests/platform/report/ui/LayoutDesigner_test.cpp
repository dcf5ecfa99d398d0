// The small layout designer: selection, moving, resizing, editing, adding and deleting elements,
// band heights; "Ok" writes the layout back, "Cancelar" leaves the report as it was.
#include "platform/report/ui/LayoutDesigner.h"
#include "platform/report/Document.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

namespace karvo::report {
namespace {

// The designer's settings go to a file of the test, not beside the test program.
const bool kIniDoTeste = [] {
    // Static so the temporary directory outlives this lambda; a local QTemporaryDir would be
    // removed on return, leaving the settings path inside a deleted directory.
    static QTemporaryDir dir;
    // Runs during static initialisation of this file, before any test builds a LayoutDesigner, so
    // every designer here reads and writes this ini.
    LayoutDesigner::setSettingsPath(dir.filePath(QStringLiteral("RBuilder.ini")));
    return true;
}();

// Sample report: a 12-high title band with a label at (10,2) sized 60 by 5, and a 5-high detail
// band with a field at x 100 bound to VALOR with a numeric format.
std::unique_ptr<Report> amostra() {
    auto r = std::make_unique<Report>(QStringLiteral("Amostra"));
    r->title().height = 12;
    auto* t = r->title().add<Label>(QStringLiteral("lblTitulo"), QRectF(10, 2, 60, 5));
    t->text = QStringLiteral("Título");
    r->detail().height = 5;
    auto* v = r->detail().add<DataField>(QStringLiteral("fldValor"), QRectF(100, 0, 30, 4));
    v->field = QStringLiteral("VALOR");
    v->format = QStringLiteral("#,##0.00");
    return r;
}

TEST(LayoutDesigner, EditsTheSelectedElement) {
    auto r = amostra();
    // The designer edits a working copy, read through workingLayout(); the report itself changes
    // only on Ok, as the Ok/Cancelar test checks.
    LayoutDesigner d(*r);
    ASSERT_TRUE(d.selectElement(QStringLiteral("lblTitulo")));
    EXPECT_EQ(d.selectedBand(), &d.workingLayout().title());
    d.moveSelected(2.5, 1);
    d.resizeSelected(-10, 1);
    d.setSelectedText(QStringLiteral("Novo título"));
    FontSpec f;
    f.family = QStringLiteral("DejaVu Serif");
    f.pointSize = 12;
    f.bold = true;
    d.setSelectedFont(f);
    d.setSelectedVisible(false);
    const auto* t = d.workingLayout().find<Label>(QStringLiteral("lblTitulo"));
    // Worked: (10,2,60,5) moved by (2.5,1) gives (12.5,3); resizing by (-10,1) changes only the
    // size, to 50 by 6.
    EXPECT_EQ(t->rect, QRectF(12.5, 3, 50, 6));
    EXPECT_EQ(t->text, QStringLiteral("Novo título"));
    EXPECT_EQ(t->font, f);
    EXPECT_FALSE(t->visible);

    ASSERT_TRUE(d.selectElement(QStringLiteral("fldValor")));
    d.setSelectedField(QStringLiteral("TOTAL"));
    d.setSelectedFormat(QStringLiteral("0.00"));
    d.setSelectedText(QStringLiteral("ignorado"));  // a field has no text of its own
    const auto* v = d.workingLayout().find<DataField>(QStringLiteral("fldValor"));
    EXPECT_EQ(v->field, QStringLiteral("TOTAL"));
    EXPECT_EQ(v->format, QStringLiteral("0.00"));
    // An unknown name returns false.
    EXPECT_FALSE(d.selectElement(QStringLiteral("naoExiste")));
}

TEST(LayoutDesigner, GeometryStaysInsideTheBandAndAboveAMinimum) {
    auto r = amostra();
    LayoutDesigner d(*r);
    d.selectElement(QStringLiteral("lblTitulo"));
    // Moving past the band's top-left clamps the position to (0,0), and shrinking far below zero
    // clamps the size to 1 by 1, giving (0,0,1,1).
    d.moveSelected(-50, -50);
    d.resizeSelected(-500, -500);
    const auto* t = d.workingLayout().find<Label>(QStringLiteral("lblTitulo"));
    EXPECT_EQ(t->rect, QRectF(0, 0, 1, 1));
    // A negative band height is clamped to zero; a positive height on the summary band, which the
    // sample leaves unset, is taken as given.
    d.setBandHeight(&d.workingLayout().title(), -3);
    EXPECT_EQ(d.workingLayout().title().height, 0.0);
    d.setBandHeight(&d.workingLayout().summary(), 15);
    EXPECT_EQ(d.workingLayout().summary().height, 15.0);
}

TEST(LayoutDesigner, AddsAndDeletesElements) {
    auto r = amostra();
    LayoutDesigner d(*r);
    // Nothing selected: new elements go to the detail band.
    Label* l = d.addLabel();
    EXPECT_EQ(l->band(), &d.workingLayout().detail());
    // Names are counted per kind: the first label is Texto1, the first field Campo1, the next
    // label Texto2.
    EXPECT_EQ(l->name, QStringLiteral("Texto1"));
    EXPECT_EQ(d.selectedElement(), l);
    d.selectBand(&d.workingLayout().summary());
    DataField* f = d.addField();
    EXPECT_EQ(f->band(), &d.workingLayout().summary());
    EXPECT_EQ(f->name, QStringLiteral("Campo1"));
    EXPECT_GE(d.workingLayout().summary().height, f->rect.bottom());  // the band grows to hold it
    d.btnTexto->click();
    // The new label goes to the band of the current selection, which is the summary field added
    // just before.
    EXPECT_EQ(d.selectedElement()->name, QStringLiteral("Texto2"));
    EXPECT_EQ(d.selectedBand(), &d.workingLayout().summary());

    d.selectElement(QStringLiteral("fldValor"));
    d.btnExcluir->click();
    EXPECT_EQ(d.workingLayout().findElement(QStringLiteral("fldValor")), nullptr);
    EXPECT_EQ(d.selectedElement(), nullptr);
    // Deleting clears the element selection but keeps the deleted element's band selected.
    EXPECT_EQ(d.selectedBand(), &d.workingLayout().detail());
    d.deleteSelected();  // nothing selected: nothing happens
    // The detail band keeps only Texto1, added at the start; the second delete removed nothing.
    EXPECT_EQ(d.workingLayout().detail().elements().size(), 1u);
}

TEST(LayoutDesigner, OkWritesBackAndKeepsBindingsCancelarChangesNothing) {
    auto r = amostra();
    int chamadas = 0;
    r->setHandler(QStringLiteral("conta"), [&](ElementEvent&) { ++chamadas; });
    r->find<Label>(QStringLiteral("lblTitulo"))->onPrintName = QStringLiteral("conta");
    // Byte snapshot of the layout, compared after Cancelar to show that no edit reached the
    // report.
    const QByteArray antes = saveLayout(*r);
    {
        // Scoped so the cancelled designer is destroyed before the snapshot is compared.
        LayoutDesigner d(*r);
        d.selectElement(QStringLiteral("lblTitulo"));
        d.setSelectedText(QStringLiteral("Descartado"));
        d.addField();
        d.setBandHeight(&d.workingLayout().title(), 40);
        d.btnCancelar->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(saveLayout(*r), antes);

    LayoutDesigner d(*r);
    d.selectElement(QStringLiteral("lblTitulo"));
    d.setSelectedText(QStringLiteral("Mantido"));
    d.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Ok writes the layout back without renaming the report.
    EXPECT_EQ(r->name, QStringLiteral("Amostra"));
    EXPECT_EQ(r->find<Label>(QStringLiteral("lblTitulo"))->text, QStringLiteral("Mantido"));
    // Running prints the label whose onPrintName is "conta", so the counter grows only if that
    // name binding survived the write-back.
    r->run();
    EXPECT_GE(chamadas, 1);  // the handler bound by name is still found
}

// Sends only a key press, synchronously; no release event follows.
void tecla(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

TEST(LayoutDesigner, KeysMoveResizeAndDeleteTheSelection) {
    auto r = amostra();
    LayoutDesigner d(*r);
    // Shown and events processed so the canvas can take keyboard focus.
    d.show();
    QApplication::processEvents();
    d.selectElement(QStringLiteral("lblTitulo"));
    // The canvas is the widget inside the designer's scroll area; a null here fails the test
    // below.
    QWidget* canvas = d.findChild<QScrollArea*>() ? d.findChild<QScrollArea*>()->widget() : nullptr;
    ASSERT_NE(canvas, nullptr);
    canvas->setFocus();
    tecla(canvas, Qt::Key_Right);
    tecla(canvas, Qt::Key_Down);
    tecla(canvas, Qt::Key_Right, Qt::ShiftModifier);
    const auto* t = d.workingLayout().find<Label>(QStringLiteral("lblTitulo"));
    // Each arrow step is 0.5: Right moves x from 10 to 10.5, Down moves y from 2 to 2.5, and
    // Shift+Right widens 60 to 60.5 instead of moving.
    EXPECT_EQ(t->rect, QRectF(10.5, 2.5, 60.5, 5));
    // The Delete key removes the selected element, as btnExcluir does.
    tecla(canvas, Qt::Key_Delete);
    EXPECT_EQ(d.workingLayout().findElement(QStringLiteral("lblTitulo")), nullptr);
}

}  // namespace
}  // namespace karvo::report
