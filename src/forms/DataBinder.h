#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QWidget;

namespace karvo::dataset {
class DataSet;
}

namespace karvo::forms {

class TDateEdit;

// Data-aware controls: each bound control shows a field of the table's current row and writes what
// the user types into that row. A table in browse state is put into edit state by the first change
// the user makes while auto-edit is on (the windows turn it on in their edit mode), so a save that
// failed can be corrected and tried again.
//
// The window calls refresh() after the table moved or changed on its own, and flush() before
// posting (a date edit writes its value only once it holds a whole date).
//
// The table's messages about a bound field (a required field left empty...) name it by the label
// the window shows for its control (the QLabel whose buddy it is, as QFormLayout::addRow makes),
// not by its column: "Mês", not "MES".
//
// An edit bound to a text field takes the field's width (the column's length as the database
// reports it) as its maximum length once the table is open, so typing stops where the column ends.
// An edit the window gave a maximum of its own keeps it.
class DataBinder : public QObject {
    Q_OBJECT
  public:
    explicit DataBinder(dataset::DataSet* table, QObject* parent = nullptr);
    ~DataBinder() override;

    dataset::DataSet* table() const { return m_table; }

    // Text and number fields. The control is marked data-aware for the mode switches.
    void bind(QLineEdit* edit, const QString& field);
    // Makes a bound edit an amount edit: it shows the amount as the grids do, with the thousands
    // grouped ("11.800,00"), and reads what is typed with or without the grouping ("11800",
    // "11.800", "11.800,5"; a dot followed by three digits and no comma is the grouping).
    void setAmount(QLineEdit* edit);
    void bind(TDateEdit* edit, const QString& field);
    // A list whose items carry the stored value as their data (Qt::UserRole); a value no item carries
    // shows no selection.
    void bind(QComboBox* combo, const QString& field);

    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

    // Shows the current row's values (empties the controls when there is no row).
    void refresh();
    // Writes every control's value into the row in edit or insert state. A date edit holding
    // something that is no date throws shell::ConversionError.
    void flush();

    // The control bound to a field, or null.
    QWidget* control(const QString& field) const;
    // The label the window shows for a bound field's control, without its '&' and closing colon;
    // empty when the field is not bound or its control has no label.
    QString label(const QString& field) const;
    // Writes a control's value into the row as if the user had typed it (a value the window put
    // into the control, such as a choice from a pick list).
    void commitControl(QWidget* control);

  signals:
    // The user changed a bound field.
    void fieldEdited(const QString& field);

  private:
    enum class Kind { Text, Amount, Date, List };
    struct Binding {
        Kind kind;
        QWidget* widget;
        QString field;
        int columnLimit = 0;  // the maximum length the binder gave the edit
    };
    void limitToColumns();
    bool prepareEdit();
    void write(const Binding& b, bool strict);
    void userEdited(const Binding& b);

    dataset::DataSet* m_table;
    QList<Binding> m_bindings;
    bool m_autoEdit = false;
    bool m_refreshing = false;
    int m_namer = 0;
    int m_listener = 0;
};

}  // namespace karvo::forms
