/*
 * Presents the run's GenerationLog as an eight-column table that reads each row from the log only
 * when asked for it. refresh resets the model to the log's current size and sorts again if a
 * column was chosen. sort builds m_order, a list of log row numbers in display order, and logRow
 * maps each grid row through it, keeping the last row it read in a one-row cache. data turns that
 * row into the status icon and text or into display text, with sortKey giving each column's raw
 * value.
 */
#include "generator/ui/LogModel.h"

#include "generator/ui/StateIcons.h"

#include <algorithm>
#include <numeric>

namespace karvo::generator {

namespace {

using enum LogModel::Column;

// The raw value of a column, used both as the sort key and as the display text of the plain text
// columns. Any column after Data falls through to the time.
QVariant sortKey(const LogRow& row, int column) {
    switch (column) {
        case Status:
            return row.status;
        case TipoArquivo:
            return row.tipoArquivo;
        case Arquivo:
            return row.arquivo;
        case Registro:
            return row.registro;
        case Descricao:
            return row.descricao;
        case Resolver:
            return row.resolver;
        case Data:
            return row.data;
        default:
            return row.hora;
    }
}

}  // namespace

LogModel::LogModel(const GenerationLog* log, QObject* parent) : QAbstractTableModel(parent), m_log(log) {
    for (const auto& field : GenerationLog::fields())
        m_titles << field.displayLabel();
}

void LogModel::refresh() {
    beginResetModel();
    m_cachedRow = -1;
    m_rows = m_log->size();
    m_order.clear();
    if (m_sortColumn >= 0)
        order();
    endResetModel();
}

int LogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int LogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_titles.size());
}

// Maps a grid row to a log row. For example, with m_order {2, 0, 1}, grid row 0 reads log row 2.
// An empty m_order means the grid row and the log row are the same number. Out of range gives
// null, which data turns into an empty value.
const LogRow* LogModel::logRow(int row) const {
    if (row < 0 || row >= m_rows)
        return nullptr;
    const int logIndex = m_order.empty() ? row : m_order[size_t(row)];
    if (logIndex >= m_log->size())  // cleared for a new run, not shown again yet
        return nullptr;
    if (logIndex != m_cachedRow) {
        m_cached = m_log->row(logIndex);
        m_cachedRow = logIndex;
    }
    return &m_cached;
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    const LogRow* found = index.isValid() ? logRow(index.row()) : nullptr;
    if (!found)
        return {};
    const LogRow& row = *found;
    // The status column shows only an icon. Its text is given as the tooltip and as UserRole.
    if (index.column() == Status) {
        switch (role) {
            case Qt::DecorationRole:
                return logStatusIcon(row.status);
            case Qt::ToolTipRole:
            case Qt::UserRole:
                return row.status;
            default:
                return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case Data:
            return row.data.toString(QStringLiteral("dd/MM/yyyy"));
        case Hora:
            return row.hora.toString(QStringLiteral("HH:mm:ss"));
        default:
            return sortKey(row, index.column());
    }
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LogModel::sort(int column, Qt::SortOrder sortOrder) {
    if (column < 0 || column >= m_titles.size())
        return;
    m_sortColumn = column;
    m_sortOrder = sortOrder;
    if (m_rows != m_log->size()) {  // the log changed since shown: show it anew, sorted
        refresh();
        return;
    }
    emit layoutAboutToBeChanged();
    order();
    m_cachedRow = -1;
    emit layoutChanged();
}

void LogModel::order() {
    // Each key read once; ties keep the order found.
    std::vector<QVariant> keys(static_cast<size_t>(m_rows));
    for (int i = 0; i < m_rows; ++i)
        keys[size_t(i)] = sortKey(m_log->row(i), m_sortColumn);
    m_order.resize(keys.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        // QVariant::compare gives Unordered for keys it cannot compare, such as keys of different
        // types. That counts as neither less nor greater, so stable_sort keeps such rows in their
        // found order. Descending switches the test to Greater instead of reversing the result, so
        // equal keys still stay in log order.
        const QPartialOrdering c = QVariant::compare(keys[size_t(a)], keys[size_t(b)]);
        return descending ? c == QPartialOrdering::Greater : c == QPartialOrdering::Less;
    });
}

}  // namespace karvo::generator
