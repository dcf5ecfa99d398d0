/*
 * Turns a Report into the JSON object that readReport reads back, walking the same structure.
 * writeReport writes the page setup, every fixed band and every group. writeBand writes each
 * band's settings and elements. writeElement writes the common element keys, the text settings
 * when the element carries text, then the fields of its own type, recursing through writeReport
 * for a subreport. Keys and enum tables match the reader's, so a layout reads back to the same
 * values as long as they lie within the reader's limits. Values are written as held, with no range
 * checks.
 */
#include "platform/report/LayoutJson.h"

#include <QBuffer>
#include <QJsonArray>

namespace karvo::report::layoutjson {
namespace {

// An unset colour becomes JSON null, which the reader turns back into an invalid QColor rather
// than its fallback. Opaque colours are written as #rrggbb and others as #aarrggbb, so alpha is
// stored only when it differs from 255.
QJsonValue colorValue(const QColor& c) {
    if (!c.isValid())
        return QJsonValue::Null;
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Sides are written as letters in the fixed order l, t, r, b, so Left|Bottom gives "lb". No sides
// gives an empty string, which still reads back as no sides because the object also carries width
// and color.
QJsonObject writeBorder(const Border& b) {
    QString sides;
    if (b.sides & Border::Left)
        sides += u'l';
    if (b.sides & Border::Top)
        sides += u't';
    if (b.sides & Border::Right)
        sides += u'r';
    if (b.sides & Border::Bottom)
        sides += u'b';
    return QJsonObject{{QStringLiteral("sides"), sides},
                       {QStringLiteral("width"), b.widthPt},
                       {QStringLiteral("color"), colorValue(b.color)}};
}

// Every element starts with the same nine common keys. The type name comes from nameOf with the
// same kType table the reader passes to valueOf.
QJsonObject writeElement(const Element& e) {
    QJsonObject o{{QStringLiteral("type"), nameOf(e.type(), kType)},
                  {QStringLiteral("name"), e.name},
                  {QStringLiteral("x"), e.rect.x()},
                  {QStringLiteral("y"), e.rect.y()},
                  {QStringLiteral("width"), e.rect.width()},
                  {QStringLiteral("height"), e.rect.height()},
                  {QStringLiteral("visible"), e.visible},
                  {QStringLiteral("floating"), e.floating},
                  {QStringLiteral("stretch"), nameOf(e.stretch, kStretch)}};
    // onPrint is left out when empty; a missing key reads back as the same empty string.
    if (!e.onPrintName.isEmpty())
        o.insert(QStringLiteral("onPrint"), e.onPrintName);
    if (e.isText()) {
        const auto& t = static_cast<const TextElement&>(e);
        // All five font fields are always written, so the reader never substitutes FontSpec
        // defaults for a layout written here.
        o.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), t.font.family},
                                                     {QStringLiteral("size"), t.font.pointSize},
                                                     {QStringLiteral("bold"), t.font.bold},
                                                     {QStringLiteral("italic"), t.font.italic},
                                                     {QStringLiteral("underline"), t.font.underline}});
        o.insert(QStringLiteral("color"), colorValue(t.color));
        o.insert(QStringLiteral("background"), colorValue(t.background));
        o.insert(QStringLiteral("align"), nameOf(t.hAlign, kHAlign));
        o.insert(QStringLiteral("valign"), nameOf(t.vAlign, kVAlign));
        o.insert(QStringLiteral("border"), writeBorder(t.border));
        o.insert(QStringLiteral("padding"), t.paddingMm);
        o.insert(QStringLiteral("wrap"), nameOf(t.wrap, kWrap));
        o.insert(QStringLiteral("autoStretch"), t.autoStretch);
        o.insert(QStringLiteral("format"), t.format);
        o.insert(QStringLiteral("blankWhenZero"), t.blankWhenZero);
    }
    switch (e.type()) {
        case ElementType::Label:
            o.insert(QStringLiteral("text"), static_cast<const Label&>(e).text);
            break;
        case ElementType::Field: {
            const auto& f = static_cast<const DataField&>(e);
            o.insert(QStringLiteral("field"), f.field);
            o.insert(QStringLiteral("pipeline"), f.pipeline);
            break;
        }
        case ElementType::Calc: {
            const auto& c = static_cast<const Calc&>(e);
            o.insert(QStringLiteral("field"), c.field);
            o.insert(QStringLiteral("function"), nameOf(c.function, kFunction));
            o.insert(QStringLiteral("scope"), nameOf(c.scope, kScope));
            o.insert(QStringLiteral("group"), c.group);
            // Left out when empty, like onPrint; the reader's missing-key result is an empty
            // string.
            if (!c.valueHandlerName.isEmpty())
                o.insert(QStringLiteral("valueHandler"), c.valueHandlerName);
            break;
        }
        case ElementType::System:
            o.insert(QStringLiteral("variable"),
                     nameOf(static_cast<const SystemField&>(e).variable, kVariable));
            break;
        case ElementType::Box: {
            const auto& b = static_cast<const Box&>(e);
            o.insert(QStringLiteral("fill"), colorValue(b.fill));
            o.insert(QStringLiteral("border"), writeBorder(b.border));
            break;
        }
        case ElementType::Line: {
            const auto& l = static_cast<const Line&>(e);
            o.insert(QStringLiteral("side"), nameOf(l.side, kSide));
            o.insert(QStringLiteral("penWidth"), l.widthPt);
            o.insert(QStringLiteral("color"), colorValue(l.color));
            o.insert(QStringLiteral("style"), nameOf(l.style, kStyle));
            break;
        }
        case ElementType::Picture: {
            const auto& p = static_cast<const Picture&>(e);
            // A null image writes no key, which reads back as a picture without an image.
            // Otherwise the image is saved as PNG into an in-memory buffer and stored as base64
            // text, the form readElement decodes.
            if (!p.image.isNull()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                p.image.save(&buffer, "PNG");
                o.insert(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
            }
            o.insert(QStringLiteral("field"), p.field);
            o.insert(QStringLiteral("pipeline"), p.pipeline);
            o.insert(QStringLiteral("keepAspect"), p.keepAspect);
            break;
        }
        case ElementType::Subreport: {
            const auto& s = static_cast<const Subreport&>(e);
            o.insert(QStringLiteral("mode"), nameOf(s.mode, kMode));
            o.insert(QStringLiteral("keepTogether"), s.keepTogether);
            o.insert(QStringLiteral("resetPageNumbers"), s.resetPageNumbers);
            // Links keep their order, and each is written as an object because the reader rejects
            // any other entry.
            QJsonArray links;
            for (const Subreport::Link& link : s.links)
                links.append(QJsonObject{{QStringLiteral("master"), link.masterField},
                                         {QStringLiteral("detail"), link.detailField}});
            o.insert(QStringLiteral("links"), links);
            // The nested report goes through the same function as the top level, so subreports
            // inside subreports nest further.
            o.insert(QStringLiteral("report"), writeReport(s.report()));
            break;
        }
        case ElementType::Expression:
            break;
    }
    return o;
}

// Name, height and both flags are always written. The two optional keys below appear only when
// set, and elements keep the order of band.elements().
QJsonObject writeBand(const Band& band) {
    QJsonObject o{{QStringLiteral("name"), band.name},
                  {QStringLiteral("height"), band.height},
                  {QStringLiteral("visible"), band.visible},
                  {QStringLiteral("printOnFirstPage"), band.printOnFirstPage}};
    if (!band.beforePrintName.isEmpty())
        o.insert(QStringLiteral("beforePrint"), band.beforePrintName);
    // The shading is written as a two-entry array, the exact length the reader requires.
    if (band.hasShading())
        o.insert(QStringLiteral("shading"),
                 QJsonArray{colorValue(band.shadingFirst), colorValue(band.shadingSecond)});
    QJsonArray elements;
    for (const auto& e : band.elements())
        elements.append(writeElement(*e));
    o.insert(QStringLiteral("elements"), elements);
    return o;
}

}  // namespace

// Groups are written in the order report.groups() gives, and the reader recreates them with
// addGroup in that same order.
QJsonObject writeReport(const Report& report) {
    const PageSetup& p = report.page;
    QJsonObject page{{QStringLiteral("paper"), nameOf(p.paper, kPaper)},
                     {QStringLiteral("orientation"), nameOf(p.orientation, kOrientation)},
                     {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), p.margins.left},
                                                             {QStringLiteral("top"), p.margins.top},
                                                             {QStringLiteral("right"), p.margins.right},
                                                             {QStringLiteral("bottom"), p.margins.bottom}}}};
    // Width and height are stored only for a custom paper; for any other paper the reader
    // substitutes 210 by 297 mm.
    if (p.paper == Paper::Custom) {
        page.insert(QStringLiteral("width"), p.customSizeMm.width());
        page.insert(QStringLiteral("height"), p.customSizeMm.height());
    }
    QJsonArray groups;
    for (const auto& g : report.groups()) {
        groups.append(QJsonObject{{QStringLiteral("name"), g->name},
                                  {QStringLiteral("field"), g->field},
                                  {QStringLiteral("keepTogether"), g->keepTogether},
                                  {QStringLiteral("startOnNewPage"), g->startOnNewPage},
                                  {QStringLiteral("reprintHeaderOnNewPage"), g->reprintHeaderOnNewPage},
                                  {QStringLiteral("header"), writeBand(g->header())},
                                  {QStringLiteral("footer"), writeBand(g->footer())}});
    }
    return QJsonObject{{QStringLiteral("name"), report.name},
                       {QStringLiteral("pipeline"), report.pipeline},
                       {QStringLiteral("blankWhenEmpty"), report.blankWhenEmpty},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("title"), writeBand(report.title())},
                       {QStringLiteral("pageHeader"), writeBand(report.pageHeader())},
                       {QStringLiteral("columnHeader"), writeBand(report.columnHeader())},
                       {QStringLiteral("detail"), writeBand(report.detail())},
                       {QStringLiteral("summary"), writeBand(report.summary())},
                       {QStringLiteral("pageFooter"), writeBand(report.pageFooter())},
                       {QStringLiteral("groups"), groups}};
}

}  // namespace karvo::report::layoutjson
