/*
 * Binds line edits, date edits and combo boxes to fields of one DataSet and moves values both ways
 * between them. refresh() copies the current row into the controls, while user signals pass
 * through userEdited(), which puts the table into edit state when allowed and writes the value
 * leniently. flush() writes every control strictly, so errors the lenient path swallowed surface
 * before posting. The binder also gives the table field names taken from the window's labels.
 * Through a table listener it limits edit lengths once the table opens and stops touching the
 * table after the table is destroyed.
 */
#include "forms/DataBinder.h"

#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValue.h"
#include "platform/ui/WidgetTags.h"
#include "shell/ShellErrors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace karvo::forms {

using dataset::DataSet;

namespace {

// An amount as typed, as the table reads it: without a comma, dots before groups of three digits
// are the thousands grouping of a Brazilian amount ("11.800" is eleven thousand eight hundred),
// not a decimal point; anything else is left to the table (which refuses what is no number).
QString amountTyped(const QString& text) {
    // Matches one to three digits followed by one or more dot-and-three-digit groups, with no
    // comma: "1.234.567" becomes "1234567", while "11.800,5" and "1.5" are returned untouched.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
    const QString t = text.trimmed();
    if (grouped.match(t).hasMatch())
        return QString(t).remove(u'.');
    // When nothing matched, the untrimmed original goes to the table unchanged.
    return text;
}

// A label's text as a name: "&Mês:" is "Mês".
QString semAtalho(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' skips itself and keeps the next character, so "&&" yields one '&'; a trailing '&'
        // is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    name = name.trimmed();
    // Strips every trailing colon, then trims again, so "Valor :" becomes "Valor".
    while (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

}  // namespace

DataBinder::DataBinder(DataSet* table, QObject* parent) : QObject(parent), m_table(table) {
    if (!m_table)
        return;
    // The table asks this namer for a field's display name, which label() finds among the window's
    // QLabels.
    m_namer = m_table->addFieldNamer([this](const QString& field) { return label(field); });
    // A window's own table may die before its members do.
    m_listener = m_table->addListener([this](DataSet::Event e) {
        if (e == DataSet::Event::Destroyed)
            m_namer = m_listener = 0;
        else if (e == DataSet::Event::Reset)
            limitToColumns();  // opened: the fields are known
    });
}

DataBinder::~DataBinder() {
    // m_listener is zero both when there was no table and after the table announced its
    // destruction.
    if (m_table && m_listener) {
        m_table->removeFieldNamer(m_namer);
        m_table->removeListener(m_listener);
    }
}

void DataBinder::bind(QLineEdit* edit, const QString& field) {
    ui::setDataAware(edit);
    m_bindings.append({Kind::Text, edit, field});
    const Binding b = m_bindings.last();
    // The lambda holds its own copy of the binding, so later appends that reallocate m_bindings
    // cannot leave it dangling.
    connect(edit, &QLineEdit::textEdited, this, [this, b] { userEdited(b); });
    // Applies column widths at once if the table is already open; otherwise the Reset event does
    // it.
    limitToColumns();
}

void DataBinder::limitToColumns() {
    if (!m_table || !m_table->isActive())
        return;
    constexpr int kNoLimit = 32767;  // QLineEdit's own default
    for (Binding& b : m_bindings) {
        const int i = b.kind == Kind::Text ? m_table->fieldIndex(b.field) : -1;
        if (i < 0)
            continue;
        const dataset::FieldDef& f = m_table->field(i);
        if (!dataset::values::hasWidth(f))
            continue;
        auto* edit = static_cast<QLineEdit*>(b.widget);
        // An edit still at Qt's default, or at the width this binder gave it last time, follows
        // the column. With a width-30 column, 32767 becomes 30; if the table reopens with width
        // 40, 30 equals columnLimit and becomes 40. A window-set 10 is skipped.
        if (edit->maxLength() != kNoLimit && edit->maxLength() != b.columnLimit)
            continue;  // the window's own
        edit->setMaxLength(f.size);
        b.columnLimit = f.size;
    }
}

void DataBinder::setAmount(QLineEdit* edit) {
    // Converts every Text binding of this edit, not just the first.
    for (Binding& b : m_bindings)
        if (b.widget == edit && b.kind == Kind::Text)
            b.kind = Kind::Amount;
}

void DataBinder::bind(TDateEdit* edit, const QString& field) {
    ui::setDataAware(edit->edit());
    m_bindings.append({Kind::Date, edit, field});
    const Binding b = m_bindings.last();
    connect(edit, &TDateEdit::edited, this, [this, b] { userEdited(b); });
}

void DataBinder::bind(QComboBox* combo, const QString& field) {
    ui::setDataAware(combo);
    m_bindings.append({Kind::List, combo, field});
    const Binding b = m_bindings.last();
    // activated fires only on a user choice, so programmatic setCurrentIndex in refresh() does not
    // write back.
    connect(combo, &QComboBox::activated, this, [this, b] { userEdited(b); });
}

QWidget* DataBinder::control(const QString& field) const {
    // Letter case is ignored, and the first binding for the field wins.
    for (const Binding& b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

QString DataBinder::label(const QString& field) const {
    for (const Binding& b : m_bindings) {
        if (b.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // The label of the control (of a part of it, as a date edit's line), or of a box that holds
        // it and no other bound control.
        const auto nomeia = [this, &b](const QWidget* buddy) {
            // Counts as naming the control when the buddy is the control or lies inside it, such
            // as a date edit's inner line edit.
            if (buddy == b.widget || b.widget->isAncestorOf(buddy))
                return true;
            // A container buddy counts only when it holds this control and no other bound control,
            // so a group box around several fields names none of them.
            return buddy->isAncestorOf(b.widget) &&
                   std::none_of(m_bindings.begin(), m_bindings.end(), [&](const Binding& outro) {
                       return outro.widget != b.widget && buddy->isAncestorOf(outro.widget);
                   });
        };
        // Searches every label in the control's top-level window; the first with a non-empty name
        // wins, and a field bound twice tries its next control when this one has no label.
        for (const QLabel* l : b.widget->window()->findChildren<QLabel*>()) {
            if (l->buddy() && nomeia(l->buddy()))
                if (const QString name = semAtalho(l->text()); !name.isEmpty())
                    return name;
        }
    }
    return {};
}

bool DataBinder::prepareEdit() {
    if (!m_table->isActive())
        return false;
    const DataSet::State s = m_table->state();
    if (s == DataSet::State::Edit || s == DataSet::State::Insert)
        return true;
    // Auto-edit needs a current row (recNo() >= 0); without one, nothing is written.
    if (!m_autoEdit || m_table->recNo() < 0)
        return false;
    m_table->edit();
    return true;
}

void DataBinder::write(const Binding& b, bool strict) {
    QVariant value;
    switch (b.kind) {
        case Kind::Text:
        case Kind::Amount: {
            const QString text = static_cast<QLineEdit*>(b.widget)->text();
            // An empty text is written as a null QVariant, clearing the field.
            if (!text.isEmpty())
                value = b.kind == Kind::Amount ? amountTyped(text) : text;
            break;
        }
        case Kind::Date: {
            auto* edit = static_cast<TDateEdit*>(b.widget);
            if (edit->isBlank())
                break;
            if (const auto d = edit->date()) {
                value = *d;
                break;
            }
            // Strict mode (flush) rejects a partly typed date; in lenient mode the row keeps its
            // old value until the date is whole.
            if (strict)
                throw shell::ConversionError(u'\'' + edit->text() +
                                             QStringLiteral("' não é uma data válida."));
            return;  // half-typed: written once whole
        }
        case Kind::List: {
            auto* combo = static_cast<QComboBox*>(b.widget);
            // No selection (-1) writes null.
            if (combo->currentIndex() >= 0)
                value = combo->currentData();
            break;
        }
    }
    // Strict writes let DataSetError escape to the caller of flush().
    if (strict) {
        m_table->setValue(b.field, value);
        return;
    }
    try {
        m_table->setValue(b.field, value);
    } catch (const dataset::DataSetError&) {
        // A value that does not fit yet; flush() reports it.
    }
}

void DataBinder::userEdited(const Binding& b) {
    if (m_refreshing || !prepareEdit())
        return;
    write(b, false);
    // Emitted even when the table refused the value in the lenient write.
    emit fieldEdited(b.field);
}

void DataBinder::commitControl(QWidget* control) {
    for (const Binding& b : m_bindings) {
        // A control that is not bound does nothing.
        if (b.widget == control) {
            userEdited(b);
            return;
        }
    }
}

void DataBinder::flush() {
    if (!m_table->isActive())
        return;
    const DataSet::State s = m_table->state();
    if (s != DataSet::State::Edit && s != DataSet::State::Insert)
        return;
    // The first control that throws stops the loop, so later controls stay unwritten.
    for (const Binding& b : m_bindings)
        write(b, true);
}

void DataBinder::refresh() {
    // While set, userEdited() ignores any edit signal the controls raise as they are filled.
    m_refreshing = true;
    const bool hasRow =
        m_table->isActive() && (m_table->recNo() >= 0 || m_table->state() == DataSet::State::Insert);
    for (const Binding& b : m_bindings) {
        QVariant v;
        QString text;
        if (hasRow && m_table->fieldIndex(b.field) >= 0) {
            v = m_table->value(b.field);
            const dataset::FieldDef& f = m_table->field(b.field);
            const bool number = f.type == dataset::FieldType::Decimal || f.type == dataset::FieldType::Double;
            // Only an amount edit on a Decimal or Double field gets the grouped display form;
            // other bindings get the plain text form.
            text = b.kind == Kind::Amount && number ? dataset::values::display(f, v)
                                                    : dataset::values::text(f, v);
        }
        switch (b.kind) {
            case Kind::Text:
            case Kind::Amount:
                static_cast<QLineEdit*>(b.widget)->setText(text);
                break;
            case Kind::Date:
                static_cast<TDateEdit*>(b.widget)->setDate(dataset::values::isNull(v) ? QDate() : v.toDate());
                break;
            case Kind::List: {
                auto* combo = static_cast<QComboBox*>(b.widget);
                int index = -1;
                if (!dataset::values::isNull(v)) {
                    for (int i = 0; i < combo->count(); ++i) {
                        // Items are matched by their data as a trimmed string against the field's
                        // text; a value no item carries leaves index at -1.
                        if (combo->itemData(i).toString().trimmed() == text.trimmed()) {
                            index = i;
                            break;
                        }
                    }
                }
                combo->setCurrentIndex(index);
                break;
            }
        }
    }
    m_refreshing = false;
}

}  // namespace karvo::forms
