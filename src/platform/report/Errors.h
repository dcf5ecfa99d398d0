#pragma once

#include "platform/core/UserMessage.h"

#include <QString>
#include <stdexcept>

namespace karvo::report {

// The texts are Portuguese and meant for the user; what() holds the same text in UTF-8.
class ReportError : public std::runtime_error, public UserMessage {
  public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }
    QString userText() const override { return m_message; }

  private:
    QString m_message;
};

// A layout file that cannot be read: not JSON, not a report layout, a newer version, a bad value.
class LayoutError : public ReportError {
  public:
    using ReportError::ReportError;
};

// A run stopped because the program is being ended (a termination signal came while it worked).
class InterruptedError : public ReportError {
  public:
    InterruptedError()
        : ReportError(QStringLiteral("A impressão foi interrompida: o programa está sendo encerrado.")) {}
};

// Throws InterruptedError when the program was asked to end.
void stopIfEnding();

// An export that could not be written; nothing is left at the target path.
class ExportError : public ReportError {
  public:
    using ReportError::ReportError;
};

}  // namespace karvo::report
