#pragma once

#include "platform/report/Element.h"
#include "platform/report/engine/Block.h"

#include <QVector>

namespace karvo::report::engine {

// An element ready to be placed: its page item with the content filled in and its designed rectangle
// (relative to the band), plus the height its content needs.
struct ElementInstance {
    const Element* element = nullptr;
    QRectF rect;  // designed rectangle, relative to the top of what is being arranged
    PageItem item;
    double neededHeight = 0.0;
};

// Places the elements of one band instance: texts that stretch grow, elements below them float down,
// cells of a row stretch with it, band-high boxes and rules reach the final bottom. The band grows so
// that the space under its lowest element stays as designed.
//
// left: page x of the band's left edge. shading: fill behind the whole band (invalid for none), over
// shadingWidth millimetres.
Block arrangeBand(QVector<ElementInstance> instances, double designedHeight, double left, QColor shading,
                  double shadingWidth);

// Lines of text that fit in a height (at least one).
int linesThatFit(double heightMm, double paddingMm, double lineHeightMm);

}  // namespace karvo::report::engine
