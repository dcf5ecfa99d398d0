// A text wider than its box prints whole: a caption with room for more lines breaks at blanks, any
// other text is set smaller, never below the legible size, under which it breaks at blanks where the
// box has room for more lines; a text that fits keeps its font; one that fits in no way is cut as
// before.

#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/TextMeasurer.h"

#include <gtest/gtest.h>

using namespace karvo::report;

namespace {

const PageItem* textItemOf(const Document& doc, const QString& element) {
    for (const Page& page : doc.pages) {
        for (const PageItem& item : page.items) {
            if (item.elementName == element)
                return &item;
        }
    }
    return nullptr;
}

double widest(const PageItem& item) {
    double w = 0;
    for (const TextLine& l : item.lines)
        w = std::max(w, l.widthMm);
    return w;
}

TEST(TextFit, ATextWiderThanItsBoxPrintsWhole) {
    const QString titulo = QStringLiteral("Saldo para o Mês Seguinte (R$)");
    FontSpec mono;
    mono.family = QStringLiteral("DejaVu Sans Mono");
    mono.pointSize = 8;
    mono.bold = true;
    const double largura = TextMeasurer::widthMm(titulo, mono);

    Report report(QStringLiteral("Ajuste"));
    Band& title = report.title();
    title.height = 30;
    // Fits: unchanged.
    auto* cabe = title.add<Label>("cabe", QRectF(0, 0, largura + 2, 4));
    // One line of room, a little too narrow: smaller.
    auto* estreito = title.add<Label>("estreito", QRectF(0, 5, largura * 0.85, 4));
    // Two lines of room: breaks at a blank, in its own size.
    auto* alto = title.add<Label>("alto", QRectF(0, 10, largura * 0.7, 8));
    // A field with two lines of room does not break (its box is a value's): smaller.
    auto* campo = title.add<Expression>("campo", QRectF(0, 19, largura * 0.85, 8));
    campo->onPrint = [&](ElementEvent& e) { e.value = titulo; };
    // Half the width, two lines of room: one line would need less than the legible size, so it
    // breaks at a blank instead.
    auto* metade = title.add<Expression>("metade", QRectF(largura, 19, largura * 0.5, 8));
    metade->onPrint = [&](ElementEvent& e) { e.value = titulo; };
    // Far too narrow: cut as before, in its own size.
    auto* minimo = title.add<Label>("minimo", QRectF(0, 28, largura * 0.3, 2));
    for (TextElement* t : {static_cast<TextElement*>(cabe), static_cast<TextElement*>(estreito),
                           static_cast<TextElement*>(alto), static_cast<TextElement*>(campo),
                           static_cast<TextElement*>(metade), static_cast<TextElement*>(minimo)}) {
        t->font = mono;
        t->hAlign = HAlign::Center;
    }
    for (Label* l : {cabe, estreito, alto, minimo})
        l->text = titulo;

    const Document doc = report.run();
    const PageItem* c = textItemOf(doc, "cabe");
    const PageItem* e = textItemOf(doc, "estreito");
    const PageItem* a = textItemOf(doc, "alto");
    const PageItem* f = textItemOf(doc, "campo");
    const PageItem* h = textItemOf(doc, "metade");
    const PageItem* m = textItemOf(doc, "minimo");
    ASSERT_TRUE(c && e && a && f && h && m);

    EXPECT_EQ(c->font.pointSize, 8.0);
    EXPECT_EQ(c->lines.size(), 1);

    EXPECT_LT(e->font.pointSize, 8.0);
    EXPECT_GE(e->font.pointSize, 8.0 * 0.6);
    EXPECT_EQ(e->lines.size(), 1);
    EXPECT_EQ(e->lines.front().text, titulo);
    EXPECT_LE(widest(*e), e->rect.width() + 0.01);

    EXPECT_EQ(a->font.pointSize, 8.0);
    ASSERT_EQ(a->lines.size(), 2);
    EXPECT_EQ(a->lines[0].text + u' ' + a->lines[1].text, titulo);
    EXPECT_LE(widest(*a), a->rect.width() + 0.01);

    EXPECT_LT(f->font.pointSize, 8.0);
    EXPECT_EQ(f->lines.size(), 1);
    EXPECT_LE(widest(*f), f->rect.width() + 0.01);

    EXPECT_GE(h->font.pointSize, kLegiblePointSize);
    ASSERT_EQ(h->lines.size(), 2);
    EXPECT_EQ(h->lines[0].text + u' ' + h->lines[1].text, titulo);
    EXPECT_LE(widest(*h), h->rect.width() + 0.01);

    EXPECT_EQ(m->font.pointSize, 8.0);
    EXPECT_EQ(m->lines.size(), 1);
    EXPECT_GT(widest(*m), m->rect.width());
}

}  // namespace
