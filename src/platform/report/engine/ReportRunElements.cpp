// What each element prints: its value, its handler, its text measured into lines.

#include "platform/report/engine/ReportRun.h"

#include "platform/report/Calc.h"
#include "platform/report/Engine.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/ValueFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace karvo::report::engine {
namespace {

double widest(const TextMeasurer::Result& r) {
    double w = 0.0;
    for (const TextLine& l : r.lines)
        w = std::max(w, l.widthMm);
    return w;
}

// Whether a text broken into lines was broken only at blanks (no word split between two lines).
bool brokenAtBlanks(const QString& text, const TextMeasurer::Result& r) {
    QStringList lines;
    for (const TextLine& l : r.lines)
        lines << l.text;
    return lines.join(u' ').split(u' ', Qt::SkipEmptyParts) ==
           QString(text).replace(u'\n', u' ').replace(u'\r', u' ').split(u' ', Qt::SkipEmptyParts);
}

// A text that its box cannot show whole is not cut at the box's edges: a caption with room for more
// lines breaks at blanks, anything else is set smaller, but not below a legible size; below it the
// text breaks at blanks onto as many lines as the box holds. The box is unchanged. font is the font
// the text prints with.
TextMeasurer::Result fitText(const QString& text, const TextElement& te, double innerWidth, FontSpec& font) {
    constexpr double kEps = 0.01;
    constexpr double kSmallestShare = 0.6;
    const double height = te.rect.height();
    const bool caption = te.type() == ElementType::Label;
    auto fits = [&](const TextMeasurer::Result& r) {
        if (widest(r) > innerWidth + kEps)
            return false;
        return te.autoStretch || r.lines.size() <= linesThatFit(height, te.paddingMm, r.lineHeightMm);
    };
    TextMeasurer::Result measured = TextMeasurer::wrap(text, font, innerWidth, te.wrap);
    if (text.isEmpty() || fits(measured))
        return measured;
    WrapMode mode = te.wrap;
    if (mode == WrapMode::None && caption && linesThatFit(height, te.paddingMm, measured.lineHeightMm) > 1) {
        mode = WrapMode::Word;
        const TextMeasurer::Result wrapped = TextMeasurer::wrap(text, font, innerWidth, mode);
        if (fits(wrapped))
            return wrapped;
    }
    // Sizes are tried in tenths of a point, down to the legible size (a font designed smaller than
    // that is not made smaller still).
    const int smallest = static_cast<int>(std::ceil(
        std::min(font.pointSize, std::max(kLegiblePointSize, font.pointSize * kSmallestShare)) * 10 - kEps));
    const int own = static_cast<int>(std::floor(font.pointSize * 10 + kEps));
    auto tryFrom = [&](int from, WrapMode wrapMode,
                       bool atBlanksOnly) -> std::optional<TextMeasurer::Result> {
        FontSpec smaller = font;
        for (int tenths = from; tenths >= smallest; --tenths) {
            smaller.pointSize = tenths / 10.0;
            TextMeasurer::Result r = TextMeasurer::wrap(text, smaller, innerWidth, wrapMode);
            if (fits(r) && (!atBlanksOnly || brokenAtBlanks(text, r))) {
                font = smaller;
                return r;
            }
        }
        return std::nullopt;
    };
    // Widths follow the size (unhinted fonts): start where the widest line would just fit.
    const double widestMm = widest(measured);
    const double start = widestMm > innerWidth ? font.pointSize * innerWidth / widestMm : font.pointSize;
    if (auto r = tryFrom(std::min(static_cast<int>(std::floor(start * 10 + kEps)), own - 1), mode, false))
        return *r;
    // Too long for its lines at the legible size: broken at blanks, as large as the box allows.
    if (mode == WrapMode::None) {
        if (auto r = tryFrom(own, WrapMode::Word, true))
            return *r;
    }
    return measured;
}

}  // namespace

QVariant ReportRun::calcValue(const Calc& calc, const Band& band) const {
    if (band.kind() == BandKind::Detail) {
        const auto it = m_running.constFind(&calc);
        if (it != m_running.constEnd())
            return it->second.result(calc.function);
    }
    return m_totals.total(&calc, m_instances);
}

std::optional<ElementInstance> ReportRun::evaluate(Element& element, Band& band, double top) {
    if (!element.visible || element.type() == ElementType::Subreport)
        return std::nullopt;
    const PrintContext context(*this);

    QVariant value;
    switch (element.type()) {
        case ElementType::Label:
            value = static_cast<Label&>(element).text;
            break;
        case ElementType::Field: {
            const auto& field = static_cast<DataField&>(element);
            value = pipelineValue(field.pipeline, field.field);
            break;
        }
        case ElementType::Calc:
            value = calcValue(static_cast<Calc&>(element), band);
            break;
        case ElementType::System: {
            const auto& sys = static_cast<SystemField&>(element);
            if (sys.variable == SystemVariable::PrintDate)
                value = printTime().date();
            else if (sys.variable == SystemVariable::PrintTime)
                value = printTime().time();
            else if (sys.variable == SystemVariable::PrintDateTime)
                value = printTime();
            break;
        }
        case ElementType::Picture: {
            const auto& pic = static_cast<Picture&>(element);
            if (!pic.field.isEmpty())
                value = pipelineValue(pic.pipeline, pic.field);
            break;
        }
        default:
            break;
    }

    ElementHandler handler = element.onPrint;
    if (!handler && !element.onPrintName.isEmpty()) {
        handler = m_report.handler(element.onPrintName);
        if (!handler)
            m_engine.warn(QStringLiteral("O evento \"%1\" do componente \"%2\" não foi ligado ao relatório.")
                              .arg(element.onPrintName, element.name));
    }
    std::optional<QString> explicitText;
    if (handler) {
        const QVariant before = value;
        ElementEvent event{context, element, value, std::nullopt, true};
        handler(event);
        if (!event.visible || !element.visible)
            return std::nullopt;
        explicitText = event.text;
        value = event.value;
        // A handler may set the caption on the label itself, as report designers' events do.
        if (element.type() == ElementType::Label && value == before)
            value = static_cast<Label&>(element).text;
    }

    ElementInstance inst;
    inst.element = &element;
    inst.rect = element.rect.translated(0, -top);
    inst.neededHeight = element.rect.height();
    PageItem& item = inst.item;
    item.band = band.kind();
    item.bandName = band.name;
    item.elementName = element.name;

    switch (element.type()) {
        case ElementType::Box: {
            const auto& box = static_cast<Box&>(element);
            item.kind = ItemKind::Box;
            item.fill = box.fill;
            item.border = box.border;
            return inst;
        }
        case ElementType::Line: {
            const auto& line = static_cast<Line&>(element);
            item.kind = ItemKind::Line;
            item.penWidthPt = line.widthPt;
            item.penColor = line.color;
            item.penStyle = line.style;
            return inst;
        }
        case ElementType::Picture: {
            const auto& pic = static_cast<Picture&>(element);
            item.kind = ItemKind::Picture;
            item.keepAspect = pic.keepAspect;
            if (pic.field.isEmpty())
                item.image = pic.image;
            else if (value.typeId() == QMetaType::QImage)
                item.image = value.value<QImage>();
            else
                item.image = QImage::fromData(value.toByteArray());
            return inst;
        }
        default:
            break;
    }

    const auto& te = static_cast<TextElement&>(element);
    item.kind = ItemKind::Text;
    item.font = te.font;
    item.color = te.color;
    item.fill = te.background;
    item.border = te.border;
    item.hAlign = te.hAlign;
    item.vAlign = te.vAlign;
    item.paddingMm = te.paddingMm;

    QString text;
    if (explicitText) {
        text = *explicitText;
    } else if (element.type() == ElementType::System &&
               static_cast<const SystemField&>(element).variable != SystemVariable::PrintDate &&
               static_cast<const SystemField&>(element).variable != SystemVariable::PrintTime &&
               static_cast<const SystemField&>(element).variable != SystemVariable::PrintDateTime) {
        // Page numbers are known once every page exists; measure with a stand-in meanwhile.
        item.variable = static_cast<const SystemField&>(element).variable;
        item.variableFormat = te.format;
        const int page = pageNumber();
        text = systemVariableText(item.variable, item.variableFormat, page, page);
    } else {
        text = formatValue(value, te.format, te.blankWhenZero);
        const bool textValue = value.typeId() == QMetaType::QString;
        if (!text.isEmpty() && !(textValue && element.type() == ElementType::Label)) {
            // A text printed as written goes to a spreadsheet as text.
            const auto number =
                textValue ? maskedTextNumber(value.toString(), te.format) : NumberFormat::toDecimal(value);
            if (number) {
                item.number = QVariant::fromValue(*number);
                item.numberFormat = te.format;
            }
        }
    }
    item.text = text;
    const double innerWidth = std::max(0.1, element.rect.width() - 2 * te.paddingMm);
    TextMeasurer::Result measured = fitText(text, te, innerWidth, item.font);
    item.lines = measured.lines;
    item.lineHeightMm = measured.lineHeightMm;
    if (te.autoStretch) {
        const double needed = item.lines.size() * item.lineHeightMm + 2 * te.paddingMm;
        inst.neededHeight = std::max(element.rect.height(), needed);
    }
    return inst;
}

}  // namespace karvo::report::engine
