#pragma once

// A table model over a dataset, for the grids: one row per row of the dataset's view, one column
// per field (or per chosen field). Texts are formatted pt_BR (amounts "1.234,56", dates
// dd/MM/yyyy); numbers are right-aligned; a column sort request sorts the dataset. The model
// follows the dataset's changes through its listener, and lets go of a dataset destroyed before it
// (a window's member dataset dies before the window's child grids): it then shows nothing. While the
// dataset's views are held (DataSet::ViewHold: a save or delete that may wait on another user), it
// shows the rows as they were when the hold began, and follows the dataset again at its end.

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <vector>

namespace karvo::dataset {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        QString field;
        QString title;  // the field's label when empty
    };
    // Asked for Qt::BackgroundRole and Qt::ForegroundRole of every cell (row of the view); return
    // a QColor/QBrush in a QVariant, or an empty QVariant for the default (alternating row colours,
    // rows painted by their status...).
    using RowStyle = std::function<QVariant(const DataSet& dataSet, int row, int role)>;

    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    // Null once the dataset was destroyed.
    DataSet* dataSet() const { return m_dataSet; }
    // The columns shown; empty (the default): every field but nested ones, in field order.
    void setColumns(const QList<Column>& columns);
    // Cells can be edited (each change is posted to the dataset at once); the dataset's messages
    // then name a field by its column's title.
    void setEditable(bool editable);
    void setRowStyle(RowStyle style);
    // The dataset field shown in a column, -1 when none.
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  signals:
    // An edit the dataset refused (a value that does not fit the field, a required field...).
    void editFailed(const QString& message);

  private:
    // What the model showed when the dataset's views were held: the columns' fields, the values of
    // each row, and with a row style its colours.
    struct Picture {
        QList<FieldDef> fields;
        std::vector<std::vector<QVariant>> rows;
        std::vector<std::pair<QVariant, QVariant>> colours;  // background, foreground
    };

    void onDataSetEvent(DataSet::Event event);
    void resolveColumns();
    void takePicture();

    DataSet* m_dataSet;
    int m_listener = 0;
    int m_namer = 0;
    QList<Column> m_requested;
    QList<Column> m_columns;
    std::vector<int> m_fields;
    bool m_editable = false;
    bool m_resetting = false;
    std::optional<Picture> m_picture;
    RowStyle m_rowStyle;
};

}  // namespace karvo::dataset
