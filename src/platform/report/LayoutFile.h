#pragma once

#include "platform/report/Report.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace karvo::report {

// Report layouts as JSON documents of our own, versioned:
//
//   { "format": "karvo-report-layout", "version": 1, "report": { ... } }
//
// Everything of the model is kept except what only code can give: pipelines, handler functions and
// computed group keys. Handlers bound by name (onPrint, beforePrint, valueHandler) are kept by name
// and found again on the report that runs the layout. Pictures are kept as PNG.
//
// Reading throws LayoutError (Portuguese message) for anything that is not such a layout: bad JSON,
// another format, a version newer than this program knows, a value of the wrong kind.
constexpr int kLayoutVersion = 1;

QByteArray saveLayout(const Report& report);
std::unique_ptr<Report> loadLayout(const QByteArray& bytes);
// Replaces the layout of an existing report and keeps its bindings (pipelines, named handlers).
// On error the report is left as it was.
void loadLayoutInto(Report& report, const QByteArray& bytes);

// Files, written through QSaveFile; LayoutError when the file cannot be read or written.
void saveLayoutFile(const Report& report, const QString& path);
std::unique_ptr<Report> loadLayoutFile(const QString& path);
void loadLayoutFileInto(Report& report, const QString& path);

// A copy of the layout (bindings and code-set handlers are not copied).
std::unique_ptr<Report> cloneLayout(const Report& report);

}  // namespace karvo::report
