#pragma once

// The common print routine of the reports (the data module's RBPrint): every report of the annex
// chooser previews through it, so they all share the preview's look and the export settings.

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"

#include <QString>
#include <functional>

class QWidget;

namespace karvo::reports {

// The maker's name, written as the author of exported PDF and spreadsheet files: key Fabricante of
// GALM.INI (section GALM), "Equipe KARVO" when the key is missing or blank. Read at every print.
QString nomeFabricante();
// The application name written into exported PDF files (creator) and spreadsheets.
QString nomeAplicacao();  // "GALM 8.0"

// The preview settings of RBPrint for a laid-out document: pages shown one under the other at 100 %,
// maximised; PDF/A with the maker as author and "GALM 8.0" as creator; the spreadsheet with the maker
// as author and "GALM 8.0" as application, opened after export.
report::PreviewOptions opcoesRBPrint(const report::Document& document);

// RBPrint: lays the report out with the common settings (an empty result prints the blank report:
// header, column titles, totals at zero, signatures) and shows it in the preview, from which the user
// prints or exports. Returns when the preview closes. Layout errors are not caught.
void RBPrint(report::Report& relatorio, QWidget* parent = nullptr);

// The place where RBPrint shows its document. Outside tests the modal preview window; a test sets a
// function that receives the laid-out document and the options instead (it may build a
// PreviewWindow of its own to export from it).
class RBPrintSeam {
  public:
    using Preview = std::function<void(const report::Document& document,
                                       const report::PreviewOptions& options, QWidget* parent)>;
    static void setPreview(Preview preview);
    static void reset();
    static void show(const report::Document& document, const report::PreviewOptions& options,
                     QWidget* parent);
};

}  // namespace karvo::reports
