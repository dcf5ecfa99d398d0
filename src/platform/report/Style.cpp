/*
 * Builds the QFont that measuring and painting share from a FontSpec, with hinting off and
 * outline, quality rendering preferred.
 */
#include "platform/report/Style.h"

namespace karvo::report {

QFont FontSpec::toQFont() const {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return font;
}

}  // namespace karvo::report
