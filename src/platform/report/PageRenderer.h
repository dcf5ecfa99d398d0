#pragma once

#include "platform/report/Document.h"

class QPainter;

namespace karvo::report {

// Paints laid-out pages on any QPainter (PDF writer, printer, screen, image).
class PageRenderer {
  public:
    // Paints the page with its top-left corner at the painter's origin, at pxPerMm device pixels per
    // millimetre. Fonts are sized for the painter's device so that texts keep the widths they were laid
    // out with.
    static void paint(QPainter& painter, const Page& page, double pxPerMm);
    // Device pixels per millimetre of the painter's device.
    static double devicePxPerMm(const QPainter& painter);
};

}  // namespace karvo::report
