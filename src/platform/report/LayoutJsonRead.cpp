/*
 * Turns the JSON form of a report layout back into a Report, with its bands and elements, and
 * rejects malformed input by throwing LayoutError through fail. readReport is the entry point. It
 * reads the page setup, checks that the margins leave a printable body, then fills each fixed band
 * and each group's header and footer through readBand. readBand builds each element with
 * readElement, and a subreport element calls readReport again for its nested report. The small
 * readers share one rule: a missing or null key yields the fallback, while a present key of the
 * wrong JSON type fails. Every position, size, font size and pen width passes through bounded, so
 * a stored layout holds only finite values inside fixed limits.
 */
#include "platform/report/LayoutJson.h"

#include "platform/report/Errors.h"

#include <QJsonArray>
#include <cmath>

namespace karvo::report::layoutjson {

// Never returns normally, so each caller's check stops the read right there. Code after a failed
// check is reached only with acceptable input.
void fail(const QString& detail) {
    throw LayoutError(QStringLiteral("Layout de relatório inválido: %1").arg(detail));
}

namespace {

// Missing and null both give the fallback. Any other non-number, such as the string "12", fails
// instead of being converted.
double number(const QJsonObject& o, const char* key, double fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        fail(QStringLiteral("\"%1\" deveria ser um número").arg(QLatin1String(key)));
    return v.toDouble();
}

// Follows the same missing-or-null rule as number; 0, 1 or "true" are rejected rather than
// coerced.
bool boolean(const QJsonObject& o, const char* key, bool fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isBool())
        fail(QStringLiteral("\"%1\" deveria ser verdadeiro ou falso").arg(QLatin1String(key)));
    return v.toBool();
}

// Missing or null gives an empty string, so an absent optional text and an empty one look the same
// to callers.
QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        fail(QStringLiteral("\"%1\" deveria ser um texto").arg(QLatin1String(key)));
    return v.toString();
}

// A stored layout is read by every print: a value beyond these (an element a million metres down, a
// font of a million points) would keep the print laying out pages without end.
constexpr double kMaxMm = 2000.0;  // the designer's own limit for positions and sizes
// This is the smallest allowed side for a custom page; font sizes run from 1 point up to
// kMaxFontPt, and pen widths from 0 up to kMaxPenPt.
constexpr double kMinPageMm = 10.0;
constexpr double kMaxFontPt = 200.0;
constexpr double kMaxPenPt = 100.0;

// Formats with up to ten significant digits and no padding, so the limit 2000 prints as "2000"
// rather than "2000.000000".
QString shown(double value) {
    return QString::number(value, 'g', 10);
}

// A number within [low, high]; `where` names its element or band in the message.
double bounded(const QJsonObject& o, const char* key, double fallback, double low, double high,
               const QString& where) {
    // std::isfinite is needed because NaN compares false with every bound, so the range test alone
    // would let it through.
    const double v = number(o, key, fallback);
    if (!std::isfinite(v) || v < low || v > high)
        fail(QStringLiteral("\"%1\" de %2 vale %3, fora dos limites (de %4 a %5)")
                 .arg(QLatin1String(key), where, shown(v), shown(low), shown(high)));
    return v;
}

// An unnamed element is named generically in messages.
QString elementWhere(const QString& name) {
    return name.isEmpty() ? QStringLiteral("um componente") : QStringLiteral("\"%1\"").arg(name);
}

// A missing or null object reads as empty, so callers can still read keys from it and get every
// fallback.
QJsonObject object(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QJsonObject();
    if (!v.isObject())
        fail(QStringLiteral("\"%1\" deveria ser um objeto").arg(QLatin1String(key)));
    return v.toObject();
}

QJsonArray array(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QJsonArray();
    if (!v.isArray())
        fail(QStringLiteral("\"%1\" deveria ser uma lista").arg(QLatin1String(key)));
    return v.toArray();
}

// Unlike the other readers, missing and null differ here. A missing key keeps the fallback, while
// an explicit null means no colour (an invalid QColor), which is how the writer stores an unset
// colour. Names accepted by QColor::fromString, such as "#ff0000", pass.
QColor color(const QJsonObject& o, const char* key, const QColor& fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (v.isNull())
        return QColor();
    const QColor c = QColor::fromString(v.toString());
    if (!v.isString() || !c.isValid())
        fail(QStringLiteral("cor inválida em \"%1\"").arg(QLatin1String(key)));
    return c;
}

// An empty or missing border object keeps the whole fallback border. Once any key is present,
// sides start from none and only the listed letters are set, so {"width":1} gives a border with no
// sides. An unrecognised letter fails.
Border readBorder(const QJsonObject& o, const Border& fallback, const QString& where) {
    if (o.isEmpty())
        return fallback;
    Border b;
    b.sides = 0;
    const QString sides = text(o, "sides");
    for (const QChar c : sides) {
        if (c == u'l')
            b.sides |= Border::Left;
        else if (c == u't')
            b.sides |= Border::Top;
        else if (c == u'r')
            b.sides |= Border::Right;
        else if (c == u'b')
            b.sides |= Border::Bottom;
        else
            fail(QStringLiteral("lado de borda \"%1\" não reconhecido").arg(c));
    }
    b.widthPt = bounded(o, "width", fallback.widthPt, 0, kMaxPenPt, QStringLiteral("borda de ") + where);
    b.color = color(o, "color", fallback.color);
    return b;
}

// The trailing nullptr is reached only for a type value that none of these cases names.
std::unique_ptr<Element> makeElement(ElementType type) {
    switch (type) {
        case ElementType::Label:
            return std::make_unique<Label>();
        case ElementType::Field:
            return std::make_unique<DataField>();
        case ElementType::Expression:
            return std::make_unique<Expression>();
        case ElementType::Calc:
            return std::make_unique<Calc>();
        case ElementType::System:
            return std::make_unique<SystemField>();
        case ElementType::Box:
            return std::make_unique<Box>();
        case ElementType::Line:
            return std::make_unique<Line>();
        case ElementType::Picture:
            return std::make_unique<Picture>();
        case ElementType::Subreport:
            return std::make_unique<Subreport>();
    }
    return nullptr;
}

std::unique_ptr<Element> readElement(const QJsonObject& o) {
    // The type decides which concrete element is built, so a missing type is an error rather than
    // a default.
    if (!o.contains(QStringLiteral("type")))
        fail(QStringLiteral("componente sem \"type\""));
    const ElementType type = valueOf(o, "type", ElementType::Label, kType);
    std::unique_ptr<Element> e = makeElement(type);
    e->name = text(o, "name");
    const QString where = elementWhere(e->name);
    // x and y may go down to -2000 mm, while width and height must lie between 0 and 2000 mm. C++
    // leaves the evaluation order of these arguments unspecified, so when several are out of
    // range, which one gets reported is not fixed.
    e->rect = QRectF(bounded(o, "x", 0, -kMaxMm, kMaxMm, where), bounded(o, "y", 0, -kMaxMm, kMaxMm, where),
                     bounded(o, "width", 0, 0, kMaxMm, where), bounded(o, "height", 0, 0, kMaxMm, where));
    e->visible = boolean(o, "visible", true);
    e->floating = boolean(o, "floating", true);
    e->stretch = valueOf(o, "stretch", StretchMode::None, kStretch);
    e->onPrintName = text(o, "onPrint");
    // Elements that carry text share the font, colour, alignment, border and formatting settings
    // read here; the switch below then adds the fields of each type.
    if (e->isText()) {
        auto& t = static_cast<TextElement&>(*e);
        const QJsonObject font = object(o, "font");
        const FontSpec defaults;
        // Checking for the key separately lets an absent family keep FontSpec's default, while an
        // explicit null or empty string gives an empty family.
        t.font.family = font.contains(QStringLiteral("family")) ? text(font, "family") : defaults.family;
        t.font.pointSize =
            bounded(font, "size", defaults.pointSize, 1, kMaxFontPt, QStringLiteral("fonte de ") + where);
        t.font.bold = boolean(font, "bold", false);
        t.font.italic = boolean(font, "italic", false);
        t.font.underline = boolean(font, "underline", false);
        // Text colour defaults to black when absent; background defaults to no colour.
        t.color = color(o, "color", Qt::black);
        t.background = color(o, "background", QColor());
        t.hAlign = valueOf(o, "align", HAlign::Left, kHAlign);
        t.vAlign = valueOf(o, "valign", VAlign::Top, kVAlign);
        // Text elements fall back to a default Border, but Box passes its own current border, so
        // an empty border object leaves each type with its own default.
        t.border = readBorder(object(o, "border"), Border(), where);
        t.paddingMm = bounded(o, "padding", 0, 0, kMaxMm, where);
        t.wrap = valueOf(o, "wrap", WrapMode::None, kWrap);
        t.autoStretch = boolean(o, "autoStretch", false);
        t.format = text(o, "format");
        t.blankWhenZero = boolean(o, "blankWhenZero", false);
    }
    switch (type) {
        case ElementType::Label:
            static_cast<Label&>(*e).text = text(o, "text");
            break;
        case ElementType::Field: {
            auto& f = static_cast<DataField&>(*e);
            f.field = text(o, "field");
            f.pipeline = text(o, "pipeline");
            break;
        }
        case ElementType::Calc: {
            auto& c = static_cast<Calc&>(*e);
            c.field = text(o, "field");
            c.function = valueOf(o, "function", CalcFunction::Sum, kFunction);
            c.scope = valueOf(o, "scope", CalcScope::Auto, kScope);
            c.group = text(o, "group");
            c.valueHandlerName = text(o, "valueHandler");
            break;
        }
        case ElementType::System:
            static_cast<SystemField&>(*e).variable =
                valueOf(o, "variable", SystemVariable::PageNumber, kVariable);
            break;
        case ElementType::Box: {
            auto& b = static_cast<Box&>(*e);
            b.fill = color(o, "fill", QColor());
            b.border = readBorder(object(o, "border"), b.border, where);
            break;
        }
        case ElementType::Line: {
            auto& l = static_cast<Line&>(*e);
            l.side = valueOf(o, "side", LineSide::Top, kSide);
            // Pen width defaults to half a point and may be 0.
            l.widthPt = bounded(o, "penWidth", 0.5, 0, kMaxPenPt, where);
            l.color = color(o, "color", Qt::black);
            l.style = valueOf(o, "style", LineStyle::Solid, kStyle);
            break;
        }
        case ElementType::Picture: {
            auto& p = static_cast<Picture&>(*e);
            const QString image = text(o, "image");
            // The image is base64 text of a PNG, the form writeElement produces. An empty or
            // missing string leaves the picture without an image, while anything that does not
            // load as PNG fails.
            if (!image.isEmpty()) {
                const QByteArray png = QByteArray::fromBase64(image.toLatin1());
                if (!p.image.loadFromData(png, "PNG"))
                    fail(QStringLiteral("imagem ilegível em \"%1\"").arg(e->name));
            }
            p.field = text(o, "field");
            p.pipeline = text(o, "pipeline");
            p.keepAspect = boolean(o, "keepAspect", true);
            break;
        }
        case ElementType::Subreport: {
            auto& s = static_cast<Subreport&>(*e);
            s.mode = valueOf(o, "mode", SubreportMode::Child, kMode);
            s.keepTogether = boolean(o, "keepTogether", false);
            s.resetPageNumbers = boolean(o, "resetPageNumbers", false);
            // Each link must be an object; a master or detail field that is missing becomes an
            // empty string.
            for (const QJsonValue& v : array(o, "links")) {
                if (!v.isObject())
                    fail(QStringLiteral("ligação mestre-detalhe inválida em \"%1\"").arg(e->name));
                s.links.push_back({text(v.toObject(), "master"), text(v.toObject(), "detail")});
            }
            // Reads the nested layout with the same checks. A missing "report" reads as an empty
            // object, so the subreport gets defaults throughout.
            readReport(object(o, "report"), s.report());
            break;
        }
        case ElementType::Expression:
            break;
    }
    return e;
}

// Fills an existing band in place. An empty object gives an empty name and hook, height 0, both
// flags true and no elements.
void readBand(const QJsonObject& o, Band& band) {
    band.name = text(o, "name");
    band.height =
        bounded(o, "height", 0, 0, kMaxMm,
                band.name.isEmpty() ? QStringLiteral("uma faixa") : QStringLiteral("\"%1\"").arg(band.name));
    band.visible = boolean(o, "visible", true);
    band.printOnFirstPage = boolean(o, "printOnFirstPage", true);
    band.beforePrintName = text(o, "beforePrint");
    const QJsonArray shading = array(o, "shading");
    // An empty or missing list leaves the band's shading colours as they were; otherwise exactly
    // two entries are required.
    if (!shading.isEmpty()) {
        if (shading.size() != 2)
            fail(QStringLiteral("\"shading\" deveria ter duas cores"));
        // Wrapping the two entries in a temporary object lets color() apply its usual rules to
        // each, so a null entry means no colour.
        const QJsonObject pair{{QStringLiteral("a"), shading[0]}, {QStringLiteral("b"), shading[1]}};
        band.shadingFirst = color(pair, "a", QColor());
        band.shadingSecond = color(pair, "b", QColor());
    }
    for (const QJsonValue& v : array(o, "elements")) {
        if (!v.isObject())
            fail(QStringLiteral("componente inválido na faixa \"%1\"").arg(band.name));
        band.addElement(readElement(v.toObject()));
    }
}

}  // namespace

// Reads into an existing Report, and any key that is absent takes its default, so an empty object
// still yields a complete layout.
void readReport(const QJsonObject& o, Report& report) {
    report.name = text(o, "name");
    report.pipeline = text(o, "pipeline");
    report.blankWhenEmpty = boolean(o, "blankWhenEmpty", false);
    const QJsonObject page = object(o, "page");
    report.page.paper = valueOf(page, "paper", Paper::A4, kPaper);
    report.page.orientation = valueOf(page, "orientation", Orientation::Portrait, kOrientation);
    const QString pageWhere = QStringLiteral("página");
    // The custom size is read for every paper. The writer stores it only for Paper::Custom, so
    // other papers come back with 210 by 297 mm here.
    report.page.customSizeMm = QSizeF(bounded(page, "width", 210.0, kMinPageMm, kMaxMm, pageWhere),
                                      bounded(page, "height", 297.0, kMinPageMm, kMaxMm, pageWhere));
    const QJsonObject margins = object(page, "margins");
    const Margins defaults;
    const QString marginWhere = QStringLiteral("margem");
    report.page.margins = Margins{bounded(margins, "left", defaults.left, 0, kMaxMm, marginWhere),
                                  bounded(margins, "top", defaults.top, 0, kMaxMm, marginWhere),
                                  bounded(margins, "right", defaults.right, 0, kMaxMm, marginWhere),
                                  bounded(margins, "bottom", defaults.bottom, 0, kMaxMm, marginWhere)};
    // Checked after the page and margins are read and before any band, so margins that leave zero
    // or negative width or height fail before any element is built.
    const QRectF body = report.page.bodyRectMm();
    if (body.width() <= 0 || body.height() <= 0)
        fail(QStringLiteral("as margens não deixam espaço para imprimir na página"));
    readBand(object(o, "title"), report.title());
    readBand(object(o, "pageHeader"), report.pageHeader());
    readBand(object(o, "columnHeader"), report.columnHeader());
    readBand(object(o, "detail"), report.detail());
    readBand(object(o, "summary"), report.summary());
    readBand(object(o, "pageFooter"), report.pageFooter());
    // Each group is created through addGroup with its name and field, and its bands are read into
    // it afterwards; an entry that is not an object fails.
    for (const QJsonValue& v : array(o, "groups")) {
        if (!v.isObject())
            fail(QStringLiteral("grupo inválido"));
        const QJsonObject g = v.toObject();
        Group& group = report.addGroup(text(g, "name"), text(g, "field"));
        group.keepTogether = boolean(g, "keepTogether", false);
        group.startOnNewPage = boolean(g, "startOnNewPage", false);
        group.reprintHeaderOnNewPage = boolean(g, "reprintHeaderOnNewPage", false);
        readBand(object(g, "header"), group.header());
        readBand(object(g, "footer"), group.footer());
    }
}

}  // namespace karvo::report::layoutjson
