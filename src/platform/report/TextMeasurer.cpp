/*
 * Measures and wraps text in millimetres on a per-thread 1×1 off-screen image set to kDpi, so font
 * metrics come from that resolution and not from a screen. wrap splits the text into paragraphs,
 * lays each out with QTextLayout at the width in device pixels, and returns trimmed lines with
 * their widths and a paragraph-end flag.
 */
#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace karvo::report {
namespace {

// One image per thread, built on first use, is the paint device that QFontMetricsF and QTextLayout
// take their resolution from.
QImage& device() {
    thread_local QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Dots per metre from dots per inch: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMeter = qRound(TextMeasurer::kDpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image;
}

double pxToMm(double px) {
    return px * kMmPerInch / TextMeasurer::kDpi;
}
double mmToPx(double mm) {
    return mm * TextMeasurer::kDpi / kMmPerInch;
}

QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

}  // namespace

double TextMeasurer::lineHeightMm(const FontSpec& font) {
    const QFontMetricsF fm(font.toQFont(), &device());
    return pxToMm(fm.lineSpacing());
}

double TextMeasurer::widthMm(const QString& text, const FontSpec& font) {
    const QFontMetricsF fm(font.toQFont(), &device());
    return pxToMm(fm.horizontalAdvance(text));
}

TextMeasurer::Result TextMeasurer::wrap(const QString& text, const FontSpec& font, double widthMm,
                                        WrapMode mode) {
    Result result;
    const QFont qfont = font.toQFont();
    const QFontMetricsF fm(qfont, &device());
    result.lineHeightMm = pxToMm(fm.lineSpacing());

    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');

    // At least one pixel, so a zero or negative width still gives a usable line width.
    const double widthPx = std::max(1.0, mmToPx(widthMm));
    for (const QString& paragraph : paragraphs) {
        // With no wrapping, or for an empty paragraph, the whole paragraph is one line, trailing
        // blanks cut, flagged as ending a paragraph.
        if (mode == WrapMode::None || paragraph.isEmpty()) {
            const QString line = rightTrimmed(paragraph);
            result.lines.push_back({line, pxToMm(fm.horizontalAdvance(line)), true});
            continue;
        }
        QTextLayout layout(paragraph, qfont, &device());
        QTextOption option;
        option.setWrapMode(mode == WrapMode::Word ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                  : QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QVector<TextLine> lines;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(widthPx);
            // Blanks the layout leaves at a break are dropped, and the width is measured on what
            // remains.
            const QString piece = rightTrimmed(paragraph.mid(line.textStart(), line.textLength()));
            lines.push_back({piece, pxToMm(fm.horizontalAdvance(piece)), false});
        }
        layout.endLayout();
        // A layout that produced no line still yields one empty line, so every paragraph ends with
        // a line flagged paragraphEnd.
        if (lines.isEmpty())
            lines.push_back({QString(), 0.0, false});
        lines.back().paragraphEnd = true;
        result.lines += lines;
    }
    return result;
}

}  // namespace karvo::report
