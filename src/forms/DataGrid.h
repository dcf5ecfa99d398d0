#pragma once

#include "platform/dataset/DataSetModel.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>

namespace karvo::forms {

// The colours of one cell as the grid paints it.
struct CellColors {
    QColor background;
    QColor text;
    bool operator==(const CellColors&) const = default;
};

// The data grid of the configuration and register windows: one in-memory table shown
// through a DataSetModel, rows painted alternately by record number, the selected or focused cell on
// its own colour, a click on a column title sorting the table (ORDENA_GRID: ascending, then
// descending on a second click). The grid's current row is the table's current row both ways.
//
// The grid lets go of its table when the table is destroyed first (a window's member table dies
// before its child widgets): it then shows no rows. Cell colours come from a style function, so a
// window with other colours (the sendings list, the court-rubric pick list) sets its own.
//
// A grid is read-only unless setEditable() opens it: then a cell is edited in place (a double click,
// F2 or typing) and each change is posted to its row at once, except in the columns of the fields
// named read-only. A value the table refuses (a text that is no number...) is told in a box and the
// row keeps what it had. A column with a pick list is edited with a drop-down of its items.
class TDataGrid : public QTableView {
    Q_OBJECT
  public:
    // row: position in the table's view (record number - 1); column: grid column.
    using CellStyle =
        std::function<CellColors(const dataset::DataSet& table, int row, int column, bool selected)>;

    explicit TDataGrid(dataset::DataSet* table, QWidget* parent = nullptr);
    ~TDataGrid() override;

    // Null once the table was destroyed.
    dataset::DataSet* table() const { return m_model->dataSet(); }
    dataset::DataSetModel* dataModel() const { return m_model.get(); }

    // The columns shown (every field by default).
    void setColumns(const QList<dataset::DataSetModel::Column>& columns);
    // Cells can be edited in place, but those of the fields in readOnlyFields (letter case ignored).
    void setEditable(bool editable, const QStringList& readOnlyFields = {});
    bool isEditableField(const QString& field) const;
    // The items offered by the drop-down editor of a field's cells, `rows` of them visible at once.
    void setPickList(const QString& field, const QStringList& items, int rows = 7);
    // A title click sorts the table (on by default).
    void setSortOnTitleClick(bool on) { m_sortOnTitle = on; }
    void setCellStyle(CellStyle style);
    // The colours the grid paints a cell with.
    CellColors cellColors(int row, int column, bool selected) const;

    // The striped look of the grids: odd records RGB(239, 239, 230), even RGB(247, 247, 239), black
    // text, the selected cell RGB(247, 222, 156).
    static CellColors standardColors(int row, bool selected);
    static CellStyle standardStyle();

    // Sizes every column to its title and its texts (a text column at most kWidestFittedColumn wide,
    // its title always whole). Done when the columns are set and the table is re-read, until the
    // user resizes a column.
    void fitColumns();
    static constexpr int kWidestFittedColumn = 420;

    // Selects the table's current row in the grid (after the table moved on its own).
    void showCurrentRow();
    // The field shown in a column ("" when none).
    QString fieldOfColumn(int column) const;

    // The pick list of a field (empty when it has none), for the cell editor.
    QStringList pickList(const QString& field) const { return m_pickLists.value(field.toUpper()); }
    int pickListRows(const QString& field) const { return m_pickListRows.value(field.toUpper(), 7); }

  signals:
    // The user moved to another row (the table's current row is that row already).
    void rowChanged();
    void rowDoubleClicked();
    void titleClicked(int column);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<dataset::DataSetModel> m_model;
    CellStyle m_style;
    QHash<QString, QStringList> m_pickLists;
    QHash<QString, int> m_pickListRows;
    bool m_sortOnTitle = true;
    bool m_syncing = false;
    bool m_fitting = false;
    bool m_userSized = false;
};

}  // namespace karvo::forms
