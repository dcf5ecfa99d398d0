#pragma once

#include "platform/core/UserMessage.h"

#include <QString>
#include <stdexcept>

namespace karvo::dataset {

// A misuse of a dataset or a value that does not fit a field. The text is Portuguese and can be
// shown to the user as it is.
class DataSetError : public std::runtime_error, public UserMessage {
  public:
    explicit DataSetError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
    QString userText() const override { return m_text; }

  private:
    QString m_text;
};

// A data packet that cannot be read or written. Loading never leaves a dataset half-filled.
class DataPacketError : public DataSetError {
  public:
    using DataSetError::DataSetError;
};

}  // namespace karvo::dataset
