/*
 * Answers every print-handler query by forwarding it to the ReportRun the context was built with.
 * It holds only a reference to that run, so a context must not outlive the run.
 */
#include "platform/report/PrintContext.h"

#include "platform/report/engine/ReportRun.h"

namespace karvo::report {

QVariant PrintContext::value(const QString& field) const {
    return m_run.fieldValue(field);
}

QVariant PrintContext::value(const QString& pipeline, const QString& field) const {
    return m_run.pipelineValue(pipeline, field);
}

const Report& PrintContext::report() const {
    return m_run.report();
}

int PrintContext::pageNumber() const {
    return m_run.pageNumber();
}

int PrintContext::rowNumber() const {
    return m_run.rowNumber();
}

QVariant PrintContext::groupValue(const QString& groupName) const {
    return m_run.groupValue(groupName);
}

bool PrintContext::hasData() const {
    return m_run.hasData();
}

QDateTime PrintContext::printTime() const {
    return m_run.printTime();
}

}  // namespace karvo::report
