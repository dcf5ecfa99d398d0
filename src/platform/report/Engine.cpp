/*
 * Runs a report's layout. It rewinds the bound pipelines and hands the main pipeline to a
 * ReportRun, which generates bands into a Paginator. The pages, whether rows existed, and the
 * warnings are collected into a Document. stopIfEnding throws InterruptedError when
 * encerramentoPedido() returns true.
 */
#include "platform/report/Engine.h"

#include "platform/core/Encerramento.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Errors.h"
#include "platform/report/engine/Paginator.h"
#include "platform/report/engine/ReportRun.h"

namespace karvo::report {

void stopIfEnding() {
    if (encerramentoPedido())
        throw InterruptedError();
}

Engine::Engine(Report& report, const RunOptions& options)
    : m_report(report),
      m_printTime(options.printTime.isValid() ? options.printTime : QDateTime::currentDateTime()) {}

void Engine::warn(const QString& message) {
    // Each distinct message is kept once, in first-seen order, so a warning raised on every row
    // appears only once.
    if (m_warned.contains(message))
        return;
    m_warned.insert(message);
    m_warnings << message;
}

Document Engine::run() {
    Document document;
    document.title = m_report.documentTitle.isEmpty() ? m_report.name : m_report.documentTitle;

    DataPipeline* main = m_report.dataPipeline();
    for (DataPipeline* pipeline : m_report.boundPipelines()) {
        // Null entries are skipped, and the main pipeline is not rewound here.
        if (pipeline && pipeline != main)
            pipeline->first();
    }

    engine::Paginator paginator(document);
    engine::ReportRun run(*this, m_report, main, m_report.page.margins.left, m_report.page.bodyWidthMm(),
                          nullptr, nullptr);
    paginator.beginSection(run.frame(true));
    run.generate(paginator);
    // When nothing produced a page, blankWhenEmpty still forces one page before the section
    // closes.
    if (document.pages.isEmpty() && m_report.blankWhenEmpty)
        paginator.ensurePage();
    paginator.endSection();
    paginator.finish();

    document.hasData = run.hasData();
    document.warnings = m_warnings;
    return document;
}

}  // namespace karvo::report
