/*
 * Shows a DataSet in a QTableView through GridModel, which keeps fields marked read-only from
 * being edited. GridDelegate paints each cell with colours from the grid's style function and
 * edits pick-list columns with a combo box. The table's current row and the grid's current index
 * follow each other: showCurrentRow() pushes the table's row into the grid under m_syncing, and
 * currentChanged() moves the table when the user moves. Column widths are fitted on column
 * changes, model resets and show until the user resizes a column, with m_fitting telling the
 * grid's own resizes apart from the user's.
 */
#include "forms/DataGrid.h"

#include "platform/ui/MessageBox.h"
#include "shell/GridSort.h"

#include <QComboBox>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace karvo::forms {

namespace {

// The table's model with the columns of read-only fields kept out of editing.
class GridModel : public dataset::DataSetModel {
  public:
    using DataSetModel::DataSetModel;

    // Filled by setEditable(); each lookup upper-cases the field name, so case never matters.
    QSet<QString> readOnly;  // field names in capitals

    bool readOnlyColumn(int column) const {
        const int field = fieldOfColumn(column);
        // A column with no field behind it, or a grid whose table is gone, is also read-only.
        return field < 0 || !dataSet() || readOnly.contains(dataSet()->field(field).name.toUpper());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DataSetModel::flags(index);
        if (index.isValid() && readOnlyColumn(index.column()))
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    // Refuses writes to read-only columns even when they come from outside the delegate's editors.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.isValid() && readOnlyColumn(index.column()))
            return false;
        return DataSetModel::setData(index, value, role);
    }
};

// Paints each cell with the grid's colours instead of the style's selection highlight.
class GridDelegate : public QStyledItemDelegate {
  public:
    explicit GridDelegate(TDataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The current cell counts as selected only while the grid has focus.
        const bool selected = option->state.testFlag(QStyle::State_Selected) ||
                              (index == m_grid->currentIndex() && m_grid->hasFocus());
        const CellColors c = m_grid->cellColors(index.row(), index.column(), selected);
        // Clearing both states stops the style from painting its own highlight and focus rectangle
        // over the chosen colours.
        option->state.setFlag(QStyle::State_Selected, false);
        option->state.setFlag(QStyle::State_HasFocus, false);
        // An invalid colour from the style function leaves the style's default colour in place.
        if (c.background.isValid())
            option->backgroundBrush = c.background;
        if (c.text.isValid()) {
            option->palette.setColor(QPalette::Text, c.text);
            // HighlightedText is set too so that the text colour holds even if a style still
            // treats the cell as selected.
            option->palette.setColor(QPalette::HighlightedText, c.text);
        }
    }

    // A column with a pick list is edited with a drop-down of its items.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QString field = m_grid->fieldOfColumn(index.column());
        const QStringList items = m_grid->pickList(field);
        if (items.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(items);
        combo->setMaxVisibleItems(m_grid->pickListRows(field));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value not in the list gives findText -1, so the combo shows no selection.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Writes the shown item text, not item data.
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

  private:
    TDataGrid* m_grid;
};

}  // namespace

TDataGrid::TDataGrid(dataset::DataSet* table, QWidget* parent)
    : QTableView(parent), m_model(std::make_unique<GridModel>(table)), m_style(standardStyle()) {
    setModel(m_model.get());
    setItemDelegate(new GridDelegate(this));
    // The grid stays read-only until setEditable() turns editing on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    // Columns fit their titles and texts (fitColumns) and the user may resize them; no column takes
    // the room of the others.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // fitColumns() raises m_fitting around its own resizes, so only the user's drags mark the
        // widths as user-chosen and stop later fitting.
        if (!m_fitting)
            m_userSized = true;
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_sortOnTitle) {
            const QString field = fieldOfColumn(column);
            if (!field.isEmpty())
                shell::ORDENA_GRID(*this->table(), field);
            // Sorting reorders the rows, so the selection is moved back onto the table's current
            // row.
            showCurrentRow();
        }
        // Emitted on every title click, whether or not sorting is on.
        emit titleClicked(column);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
    // A re-read or re-sorted table: the grid follows its current row.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        showCurrentRow();
        // Widths the user set survive a re-read.
        if (!m_userSized)
            fitColumns();
    });
    connect(m_model.get(), &dataset::DataSetModel::editFailed, this, [this](const QString& message) {
        karvo::ui::MessageBox::critical(QStringLiteral("Erro"), message, this);
    });
}

TDataGrid::~TDataGrid() {
    // The model goes before the view's own teardown, which would still ask it for its rows.
    setModel(nullptr);
}

void TDataGrid::setColumns(const QList<dataset::DataSetModel::Column>& columns) {
    m_model->setColumns(columns);
    m_userSized = false;
    fitColumns();
}

void TDataGrid::fitColumns() {
    m_fitting = true;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int title = header->sectionSizeHint(c);
        // A text column is capped at kWidestFittedColumn, but the title never is: with title 80
        // and texts 600 the width is 420, with title 500 and texts 600 it is 500.
        const int texts = qMin(sizeHintForColumn(c), kWidestFittedColumn);
        header->resizeSection(c, qMax(title, texts));
    }
    m_fitting = false;
}

void TDataGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (!m_userSized)
        fitColumns();  // the fonts and style are final now
}

void TDataGrid::setEditable(bool editable, const QStringList& readOnlyFields) {
    auto* model = static_cast<GridModel*>(m_model.get());
    // Each call replaces the read-only set instead of adding to it.
    model->readOnly.clear();
    for (const QString& f : readOnlyFields)
        model->readOnly.insert(f.toUpper());
    model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool TDataGrid::isEditableField(const QString& field) const {
    // Checks only the edit triggers and the read-only set, not whether the field is shown in a
    // column.
    if (editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    return !static_cast<const GridModel*>(m_model.get())->readOnly.contains(field.toUpper());
}

void TDataGrid::setPickList(const QString& field, const QStringList& items, int rows) {
    // Keys are upper-cased so the delegate's lookups ignore letter case; a second call for a field
    // replaces its list.
    m_pickLists.insert(field.toUpper(), items);
    m_pickListRows.insert(field.toUpper(), rows);
}

void TDataGrid::setCellStyle(CellStyle style) {
    m_style = std::move(style);
    viewport()->update();
}

CellColors TDataGrid::cellColors(int row, int column, bool selected) const {
    const dataset::DataSet* t = table();
    // Without a style or a table the colours stay invalid, and the delegate then keeps the style's
    // own.
    return m_style && t ? m_style(*t, row, column, selected) : CellColors{};
}

CellColors TDataGrid::standardColors(int row, bool selected) {
    if (selected)
        return {QColor(247, 222, 156), Qt::black};
    // Record numbers count from 1: the first row is an odd record.
    return {row % 2 == 0 ? QColor(239, 239, 230) : QColor(247, 247, 239), Qt::black};
}

TDataGrid::CellStyle TDataGrid::standardStyle() {
    // Ignores the table and the column: only the row parity and selection matter.
    return [](const dataset::DataSet&, int row, int, bool selected) { return standardColors(row, selected); };
}

QString TDataGrid::fieldOfColumn(int column) const {
    const int field = m_model->fieldOfColumn(column);
    return field < 0 || !table() ? QString() : table()->field(field).name;
}

void TDataGrid::showCurrentRow() {
    const dataset::DataSet* t = table();
    if (!t || !t->isActive())
        return;
    const int row = t->recNo();
    // m_syncing keeps currentChanged() from moving the table again or emitting rowChanged for this
    // programmatic move.
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // Keeps the column the user was in; with no current index, column() is -1 and column 0 is
        // used.
        const int column = qMax(0, currentIndex().column());
        const QModelIndex index = m_model->index(row, column);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | (selectionBehavior() == QAbstractItemView::SelectRows
                                                              ? QItemSelectionModel::Rows
                                                              : QItemSelectionModel::NoUpdate));
        // With cell selection, setCurrentIndex above used NoUpdate, so the single cell is selected
        // here.
        if (selectionBehavior() != QAbstractItemView::SelectRows)
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    m_syncing = false;
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    dataset::DataSet* t = table();
    if (m_syncing || !current.isValid() || !t || !t->isActive())
        return;
    // A column change within the row the table is already on emits nothing; a stale table row is
    // corrected even when the grid row did not change.
    if (current.row() != previous.row() || t->recNo() != current.row()) {
        if (t->recNo() != current.row())
            t->moveTo(current.row());
        emit rowChanged();
    }
}

}  // namespace karvo::forms
