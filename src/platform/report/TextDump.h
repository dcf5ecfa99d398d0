#pragma once

#include "platform/report/Document.h"

#include <QString>

namespace karvo::report {

// A plain-text listing of laid-out pages, one line per printed text line:
//
//   page<TAB>band<TAB>element<TAB>x<TAB>y<TAB>text
//
// x and y are the line's position in millimetres with one decimal (y of the line's top). Pages start
// with a line "== page N/M". Boxes, rules and pictures are not listed. Meant for tests and diagnosis.
QString dumpText(const Document& document);

}  // namespace karvo::report
