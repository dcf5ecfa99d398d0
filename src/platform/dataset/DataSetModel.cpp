/*
 * Presents a DataSet as a Qt table model whose columns map to dataset field indexes. Cells read
 * values through the dataset, or from a snapshot taken at AboutToReset while the dataset's views
 * are held, so views keep their rows until the hold ends. Dataset events drive the model's resets.
 * An editable model writes a cell back by moving to the row, editing, setting the value and
 * posting. It also supplies column titles as field names for the dataset's messages. The listener
 * and namer registered in the constructor are removed in the destructor, unless the dataset
 * announced its destruction first.
 */
#include "platform/dataset/DataSetModel.h"

#include "platform/dataset/FieldValue.h"

namespace karvo::dataset {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet) {
    m_listener = m_dataSet->addListener([this](DataSet::Event e) { onDataSetEvent(e); });
    // Titles are offered only while editable, so messages such as a required-field error use the
    // grid's column title. An empty string leaves the naming to the dataset.
    m_namer = m_dataSet->addFieldNamer([this](const QString& field) {
        if (m_editable)
            for (const Column& c : m_columns)
                if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                    return c.title;
        return QString();
    });
    resolveColumns();
}

DataSetModel::~DataSetModel() {
    if (m_dataSet) {
        m_dataSet->removeListener(m_listener);
        m_dataSet->removeFieldNamer(m_namer);
    }
}

void DataSetModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    m_requested = columns;
    resolveColumns();
    endResetModel();
}

void DataSetModel::setEditable(bool editable) {
    m_editable = editable;
}

void DataSetModel::setRowStyle(RowStyle style) {
    m_rowStyle = std::move(style);
}

int DataSetModel::fieldOfColumn(int column) const {
    if (column < 0 || column >= static_cast<int>(m_fields.size()))
        return -1;
    return m_fields[static_cast<size_t>(column)];
}

void DataSetModel::resolveColumns() {
    m_columns.clear();
    m_fields.clear();
    if (!m_dataSet)
        return;
    const QList<FieldDef>& defs = m_dataSet->fields();
    // With no columns requested, every non-nested field is shown under its display label.
    if (m_requested.isEmpty()) {
        for (int i = 0; i < defs.size(); ++i) {
            if (defs[i].type == FieldType::Nested)
                continue;
            m_columns << Column{defs[i].name, defs[i].displayLabel()};
            m_fields.push_back(i);
        }
        return;
    }
    // Requested fields the dataset lacks are skipped, so there can be fewer columns than
    // requested, and m_fields stays parallel to m_columns.
    for (const Column& c : m_requested) {
        const int i = m_dataSet->fieldIndex(c.field);
        if (i < 0)
            continue;  // a scratch dataset reopened on another query
        m_columns << Column{c.field, c.title.isEmpty() ? defs[i].displayLabel() : c.title};
        m_fields.push_back(i);
    }
}

// Copies the field definitions, every row's values and, with a row style set, each row's
// background and foreground. Later reads are then independent of the dataset until the snapshot is
// dropped.
void DataSetModel::takePicture() {
    Picture p;
    for (int field : m_fields)
        p.fields << m_dataSet->field(field);
    const int rows = m_dataSet->recordCount();
    p.rows.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        std::vector<QVariant> values;
        values.reserve(m_fields.size());
        for (int field : m_fields)
            values.push_back(m_dataSet->valueAt(row, field));
        p.rows.push_back(std::move(values));
        if (m_rowStyle)
            p.colours.emplace_back(m_rowStyle(*m_dataSet, row, Qt::BackgroundRole),
                                   m_rowStyle(*m_dataSet, row, Qt::ForegroundRole));
    }
    m_picture = std::move(p);
}

void DataSetModel::onDataSetEvent(DataSet::Event event) {
    switch (event) {
        case DataSet::Event::AboutToReset:
            // A reset already under way, or a snapshot already taken, makes a repeated
            // AboutToReset a no-op.
            if (m_resetting || m_picture)
                break;
            // The views keep showing the rows until the hold ends: no reset in between.
            if (m_dataSet->viewsHeld()) {
                takePicture();
                break;
            }
            // While m_resetting is set, rowCount and data return nothing between the begin and end
            // of the reset.
            m_resetting = true;
            beginResetModel();
            break;
        case DataSet::Event::Reset:
            // The snapshot ends with a full reset of its own, since the dataset changed while it
            // was shown.
            if (m_picture) {
                beginResetModel();
                m_picture.reset();
                resolveColumns();
                endResetModel();
            } else if (m_resetting) {
                resolveColumns();
                m_resetting = false;
                endResetModel();
            }
            break;
        case DataSet::Event::Destroyed:
            // Also in the middle of a reset the dataset announced: that reset ends here.
            if (!m_resetting)
                beginResetModel();
            // Clearing the pointer makes every later call return empty, and keeps the destructor
            // from unregistering from a dataset that is gone.
            m_dataSet = nullptr;
            m_columns.clear();
            m_fields.clear();
            m_picture.reset();
            m_resetting = false;
            endResetModel();
            break;
        case DataSet::Event::DataChanged: {
            // The event names no cells, so the whole table is reported changed. With no rows or
            // columns there is no valid range, and nothing is emitted.
            const int rows = rowCount();
            const int cols = columnCount();
            if (rows > 0 && cols > 0)
                emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
            break;
        }
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_resetting || !m_dataSet)
        return 0;
    if (m_picture)
        return static_cast<int>(m_picture->rows.size());
    return m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || m_resetting || !m_dataSet)
        return QVariant();
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return QVariant();
    const auto row = static_cast<size_t>(index.row());
    const auto column = static_cast<size_t>(index.column());
    // Rows past the snapshot are empty, as the view may still ask for indexes from before the
    // snapshot.
    if (m_picture && row >= m_picture->rows.size())
        return QVariant();
    const FieldDef& f = m_picture ? m_picture->fields[index.column()] : m_dataSet->field(field);
    const auto value = [&] {
        return m_picture ? m_picture->rows[row][column] : m_dataSet->valueAt(index.row(), field);
    };
    switch (role) {
        case Qt::DisplayRole:
            return values::display(f, value());
        case Qt::EditRole: {
            const QVariant v = value();
            // Decimals and doubles are edited as formatted text rather than as raw numbers.
            if (f.type == FieldType::Decimal || f.type == FieldType::Double)
                return values::text(f, v);
            return v;
        }
        case Qt::TextAlignmentRole:
            if (f.isNumeric())
                return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
            return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            if (m_picture)
                return row < m_picture->colours.size()
                           ? (role == Qt::BackgroundRole ? m_picture->colours[row].first
                                                         : m_picture->colours[row].second)
                           : QVariant();
            return m_rowStyle ? m_rowStyle(*m_dataSet, index.row(), role) : QVariant();
        default:
            return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    return m_columns[section].title;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Edits are refused while a snapshot is shown, since its rows may no longer match the
    // dataset's positions.
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !m_dataSet || m_picture)
        return false;
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return false;
    try {
        // The four calls must run in this order. On DataSetError the open edit is cancelled and
        // the message goes out through editFailed. Other exceptions pass through.
        m_dataSet->moveTo(index.row());
        m_dataSet->edit();
        m_dataSet->setValue(field, value);
        m_dataSet->post();
    } catch (const DataSetError& e) {
        m_dataSet->cancel();
        emit editFailed(e.text());
        return false;
    }
    return true;
}

void DataSetModel::sort(int column, Qt::SortOrder order) {
    const int field = fieldOfColumn(column);
    if (field < 0 || !m_dataSet || !m_dataSet->isActive())
        return;
    // Sorting replaces any existing sort with this one field and moves the dataset to its first
    // row.
    m_dataSet->setSort({SortKey{m_dataSet->field(field).name, order == Qt::DescendingOrder, false}});
    m_dataSet->first();
}

}  // namespace karvo::dataset
