#pragma once

#include "platform/core/UserMessage.h"

#include <QString>
#include <stdexcept>

namespace karvo::shell {

// An error of the shell whose text is Portuguese and may be shown to the user as it is.
class ShellError : public std::runtime_error, public UserMessage {
  public:
    explicit ShellError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
    QString userText() const override { return m_text; }

  private:
    QString m_text;
};

// A folder that the path builder must create and cannot.
class DirectoryError : public ShellError {
  public:
    explicit DirectoryError(const QString& folder)
        : ShellError(QStringLiteral("Não é possível criar o diretório: ") + folder), m_folder(folder) {}
    const QString& folder() const { return m_folder; }

  private:
    QString m_folder;
};

// A text that should hold a number or a date and does not (the handler's conversion errors).
class ConversionError : public ShellError {
  public:
    using ShellError::ShellError;
};

// The Firebird client library cannot be loaded: the program cannot work and ends.
class ClientLibraryMissing : public ShellError {
  public:
    ClientLibraryMissing(const QString& library, const QString& reason)
        : ShellError(reason), m_library(library) {}
    // The library as the program tried to load it.
    const QString& library() const { return m_library; }

  private:
    QString m_library;
};

}  // namespace karvo::shell
