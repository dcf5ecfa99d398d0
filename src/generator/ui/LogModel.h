#pragma once

#include "generator/engine/GenerationLog.h"

#include <QAbstractTableModel>
#include <vector>

namespace karvo::generator {

// The grid of "Log de Erros" over the run's log itself: a row is read from the log only when the
// grid shows it, so a log of hundreds of thousands of findings costs the window no copy. A title
// click sorts through an order of row numbers; the log keeps the order found.
class LogModel : public QAbstractTableModel {
  public:
    enum Column { Status, TipoArquivo, Arquivo, Registro, Descricao, Resolver, Data, Hora };

    explicit LogModel(const GenerationLog* log, QObject* parent = nullptr);

    // The log changed: show it again, in the order last chosen. Until then the grid keeps the rows
    // it had (a row the log no longer holds shows blank).
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    const LogRow* logRow(int row) const;
    void order();

    const GenerationLog* m_log;
    QStringList m_titles;
    int m_rows = 0;
    std::vector<int> m_order;  // the log's row of each grid row; empty: the order found
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable int m_cachedRow = -1;  // a cell asks for several roles, a row for several cells
    mutable LogRow m_cached;
};

}  // namespace karvo::generator
