#pragma once

#include "platform/report/Document.h"

class QPrinter;

namespace karvo::report {

// Prints laid-out pages on a printer (or a printer set to PDF output), each page with its own paper
// size and orientation. Pages fromPage..toPage (1-based, 0 for the first or the last); the printer's
// own page range, when one was chosen in its dialog, wins. False when the printer could not start.
// A printer that prints to a file is written as the PDF export writes (whole or not at all, the file
// that was there kept on failure): ExportError then says why, in Portuguese.
bool printDocument(const Document& document, QPrinter& printer, int fromPage = 0, int toPage = 0);

}  // namespace karvo::report
