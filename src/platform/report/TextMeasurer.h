#pragma once

#include "platform/report/Document.h"
#include "platform/report/Style.h"

#include <QString>
#include <QVector>

namespace karvo::report {

// Breaks texts into lines and measures them, in millimetres.
//
// Measuring happens on an off-screen device of fixed resolution with unhinted fonts, so the same text
// and font give the same lines whatever the screen or printer (a QGuiApplication must exist).
// Paragraphs are separated by "\n", "\r\n" or "\r".
class TextMeasurer {
  public:
    static constexpr int kDpi = 1200;

    struct Result {
        QVector<TextLine> lines;
        double lineHeightMm = 0.0;
    };
    // Lines of text at most widthMm wide (with WrapMode::None, one line per paragraph).
    static Result wrap(const QString& text, const FontSpec& font, double widthMm, WrapMode mode);
    static double lineHeightMm(const FontSpec& font);
    static double widthMm(const QString& text, const FontSpec& font);
};

}  // namespace karvo::report
