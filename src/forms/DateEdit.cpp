/*
 * Provides a date field: a line edit masked as dd/MM/yyyy with a button that opens a calendar in a
 * popup menu. edited is emitted when the user types or picks a day in the calendar, never from
 * setDate(), so code that fills the edit does not look like a user change. date() returns a value
 * only when the text is a whole, valid date.
 */
#include "forms/DateEdit.h"

#include "platform/ui/Icones.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

namespace karvo::forms {

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

TDateEdit::TDateEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
    // The '_' placeholder and the slashes are not digits, which is how isBlank() recognises an
    // untouched field.
    m_edit->setInputMask(QStringLiteral("99/99/9999;_"));
    m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    setFocusProxy(m_edit);
    m_button->setIcon(ui::iconeCalendario());
    m_button->setToolTip(QStringLiteral("Calendário"));
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    layout->addStretch(1);
    connect(m_edit, &QLineEdit::textEdited, this, &TDateEdit::edited);
    connect(m_button, &QToolButton::clicked, this, &TDateEdit::showCalendar);
}

QString TDateEdit::text() const {
    return m_edit->text();
}

bool TDateEdit::isBlank() const {
    for (const QChar c : m_edit->text())
        if (c.isDigit())
            return false;
    return true;
}

std::optional<QDate> TDateEdit::date() const {
    if (isBlank())
        return std::nullopt;
    const QDate d = QDate::fromString(m_edit->text(), kFormat);
    // A partly typed or impossible date, such as a day past the month's end, gives nullopt.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void TDateEdit::setDate(const QDate& date) {
    if (date.isValid())
        m_edit->setText(date.toString(kFormat));
    else
        m_edit->clear();
}

void TDateEdit::clear() {
    m_edit->clear();
}

void TDateEdit::showCalendar() {
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    // The calendar opens on the date typed, or on today when there is no valid date.
    calendar->setSelectedDate(date().value_or(QDate::currentDate()));
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    // Capturing menu by reference holds because exec() below blocks until the menu closes.
    connect(calendar, &QCalendarWidget::clicked, &menu, [this, &menu](const QDate& d) {
        setDate(d);
        emit edited();
        menu.close();
    });
    menu.exec(m_button->mapToGlobal(QPoint(0, m_button->height())));
    // The button takes no focus, so the focus goes back to the line edit.
    m_edit->setFocus();
}

}  // namespace karvo::forms
