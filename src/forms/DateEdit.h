#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

namespace karvo::forms {

// A date field as the data-entry windows have it: a masked edit "dd/mm/aaaa" that may be empty, and
// a calendar button beside it. Its text holds only the separators when nothing is typed.
class TDateEdit : public QWidget {
    Q_OBJECT
  public:
    explicit TDateEdit(QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    QString text() const;
    // No digit typed (the separators alone).
    bool isBlank() const;
    // The typed date; nothing when blank or not a valid date.
    std::optional<QDate> date() const;
    // An invalid date empties the edit.
    void setDate(const QDate& date);
    void clear();

  signals:
    // The user changed the date (typing or the calendar).
    void edited();

  private:
    void showCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
};

}  // namespace karvo::forms
