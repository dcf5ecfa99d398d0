#pragma once

#include <QString>
#include <stdexcept>

namespace karvo {

// Mixed into an exception whose text is written for the user, in Portuguese: what happened and what
// to do. Any other exception that reaches a window is a fault of the program, and the one place
// that turns exceptions into messages (shell::describeException) shows a Portuguese text of its own
// instead of the developer's.
class UserMessage {
  public:
    virtual ~UserMessage() = default;
    virtual QString userText() const = 0;
};

// A value that cannot be read or written as its field asks (a text that is not a number, a date
// given for an amount). The text says which value and what was expected.
class InvalidValue : public std::invalid_argument, public UserMessage {
  public:
    explicit InvalidValue(const QString& text) : std::invalid_argument(text.toStdString()), m_text(text) {}
    QString userText() const override { return m_text; }

  private:
    QString m_text;
};

}  // namespace karvo
