#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace karvo::report {

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Middle, Bottom };

// How a text breaks into lines when it is wider than its element.
enum class WrapMode {
    None,      // one line per paragraph; what does not fit is cut at the element's edges
    Word,      // at blanks; a word longer than the width breaks where it must
    Anywhere,  // at any character (memos of codes and long words)
};

// How an element's height follows the band instance it prints in.
enum class StretchMode {
    None,    // keeps its own height (or the height of its text when the text stretches)
    ToBand,  // reaches the band's final bottom, keeping its designed distance from it (row boxes, rules)
    ToRow,   // grows as much as the tallest element that starts at the same top (cells of a card row)
};

// A font by name and size. Measuring and painting both use exactly this font, so a layout comes out the
// same on every machine that has the family; missing families fall back to what the system offers.
struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font with hinting off, so that widths scale with the resolution and do not depend on it.
    QFont toQFont() const;
    bool operator==(const FontSpec&) const = default;
};

// The smallest size, in points, a text is set at to fit its box: smaller print is hard to read, so
// below it the text breaks onto more lines instead.
inline constexpr double kLegiblePointSize = 6.0;

struct Border {
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
    int sides = 0;
    double widthPt = 0.5;
    QColor color = Qt::black;

    bool any() const { return sides != 0 && widthPt > 0; }
    bool operator==(const Border&) const = default;
};

// Millimetres and points.
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
inline double ptToMm(double pt) {
    return pt * kMmPerInch / kPointsPerInch;
}

}  // namespace karvo::report
