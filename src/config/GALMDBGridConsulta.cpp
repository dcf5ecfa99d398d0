/*
 * Implements a read-only data grid with striped rows, a distinct colour for the current record,
 * and an optional mark column. setCampoCK chooses the field whose columns get MarcaDelegate, which
 * draws a check box or a radio button that is on when the value is "S". Mouse clicks and
 * navigation keys go to CellClick, which edits the dataset: it toggles the mark in check-box mode,
 * or keeps only one marked row in radio mode. Clicking a title refreshes the header's sort arrow
 * from the dataset's first sort key.
 */
#include "config/GALMDBGridConsulta.h"

#include "platform/dataset/DataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace karvo::config {

namespace {

// Only this value after trimming counts as marked; CellClick writes "N" to unmark.
const QString kMarcado = QStringLiteral("S");

// The mark column: the cell's colours, then a check box or a radio button instead of the text.
class MarcaDelegate : public QStyledItemDelegate {
  public:
    // The grid is the QObject parent, so the delegate is deleted along with it.
    explicit MarcaDelegate(TGALMDBGridConsulta* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Treats the focused current cell as selected too, so it gets the same focus colour as the
        // grid's cell style.
        const bool selected = option.state.testFlag(QStyle::State_Selected) ||
                              (index == m_grid->currentIndex() && m_grid->hasFocus());
        const CellColors c = m_grid->cellColors(index.row(), index.column(), selected);
        if (c.background.isValid())
            painter->fillRect(option.rect, c.background);
        QStyleOptionButton marca;
        // A 16×16 indicator, centred across the cell and 1 px below its top: for a cell at x 100
        // and 60 wide, it starts at x 122.
        marca.rect = QRect(option.rect.left() + option.rect.width() / 2 - 8, option.rect.top() + 1, 16, 16);
        marca.state = QStyle::State_Enabled |
                      (index.data(Qt::EditRole).toString().trimmed() == kMarcado ? QStyle::State_On
                                                                                 : QStyle::State_Off);
        // The style is read at each paint from CheckBox(), so switching mode only needs a repaint.
        QApplication::style()->drawPrimitive(
            m_grid->CheckBox() ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, &marca,
            painter, m_grid);
    }

  private:
    TGALMDBGridConsulta* m_grid;
};

}  // namespace

TGALMDBGridConsulta::TGALMDBGridConsulta(dataset::DataSet* table, QWidget* parent)
    : TDataGrid(table, parent) {
    // The grid has no editor; marks change only through CellClick's dataset edits.
    setEditable(false);
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #408080, stop:1 #53A6A7); border: 1px outset #9B9B00; padding: 2px; }"));
    // Colours are chosen in order of priority: the focus colour when selected, then the
    // current-record colour, then the alternating stripes.
    setCellStyle([this](const dataset::DataSet& t, int row, int, bool selected) {
        const QColor texto = m_corTexto ? m_corTexto(t, row) : QColor(Qt::black);
        if (selected)
            return CellColors{CorFoco, Qt::black};
        if (row == t.recNo())
            return CellColors{CorLinha, texto};
        // Record numbers count from 1: the first row is an odd record.
        return CellColors{row % 2 == 0 ? CorImpar : CorPar, texto};
    });
    // mostraSeta only reads the sort the dataset holds after the title click.
    connect(this, &TDataGrid::titleClicked, this, [this] { mostraSeta(); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            CellClick(index.column());
    });
}

void TGALMDBGridConsulta::setCorDoTexto(CorDoTexto cor) {
    m_corTexto = std::move(cor);
    viewport()->update();
}

// All columns are reset first, so the previous mark field's column goes back to the plain text
// delegate. Only the columns the model has at this moment get the new delegate.
void TGALMDBGridConsulta::setCampoCK(const QString& field) {
    for (int c = 0; c < model()->columnCount(); ++c)
        setItemDelegateForColumn(c, nullptr);
    m_campoCK = field;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (colunaDaMarca(c))
            setItemDelegateForColumn(c, new MarcaDelegate(this));
}

void TGALMDBGridConsulta::setCheckBox(bool on) {
    m_checkBox = on;
    viewport()->update();
}

void TGALMDBGridConsulta::setRadioButton(bool on) {
    // There are only two modes: radio is simply check box off.
    setCheckBox(!on);
}

bool TGALMDBGridConsulta::colunaDaMarca(int column) const {
    // Field names are compared ignoring case; an empty mark field means no column is a mark
    // column.
    return !m_campoCK.isEmpty() && fieldOfColumn(column).compare(m_campoCK, Qt::CaseInsensitive) == 0;
}

void TGALMDBGridConsulta::CellClick(int column) {
    dataset::DataSet* t = table();
    // Does nothing without a mark field, with editing off, or with no open table or no rows.
    if (m_campoCK.isEmpty() || !m_editar || !t || !t->isActive() || t->isEmpty())
        return;
    // With AutoCheck, a click in any column marks the row; without it, only the mark column
    // reacts.
    if (!colunaDaMarca(column) && !m_autoCheck)
        return;
    if (m_checkBox) {
        t->edit();
        // Toggles between "S" and "N" and posts at once, one record per click.
        t->setValue(m_campoCK, t->asString(m_campoCK).trimmed() == kMarcado ? QStringLiteral("N") : kMarcado);
        t->post();
    } else {
        // One marked row: the previous mark goes with the pending changes.
        const int row = t->recNo();
        // This discards every pending change of the dataset, not only the old mark. The row number
        // is taken beforehand so that moveTo can return to the clicked record.
        t->cancelUpdates();
        t->moveTo(row);
        t->edit();
        t->setValue(m_campoCK, kMarcado);
        t->post();
    }
    viewport()->update();
}

// Looks only at the first sort key; returns -1 when there is no table, no sort, or when the sorted
// field has no column.
int TGALMDBGridConsulta::colunaOrdenada() const {
    const dataset::DataSet* t = table();
    if (!t || t->sort().isEmpty())
        return -1;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (fieldOfColumn(c).compare(t->sort().first().field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool TGALMDBGridConsulta::ordemDecrescente() const {
    const dataset::DataSet* t = table();
    return t && !t->sort().isEmpty() && t->sort().first().descending;
}

void TGALMDBGridConsulta::mostraSeta() {
    const int coluna = colunaOrdenada();
    // A result of -1 hides the arrow instead of leaving a stale one.
    horizontalHeader()->setSortIndicatorShown(coluna >= 0);
    if (coluna >= 0)
        horizontalHeader()->setSortIndicator(coluna,
                                             ordemDecrescente() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TGALMDBGridConsulta::keyPressEvent(QKeyEvent* event) {
    // The base class moves the cursor first, so currentIndex is already the new cell when
    // CellClick runs; without AutoCheck, this only acts when the cursor lands on the mark column.
    TDataGrid::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With AutoCheck the mark follows the cursor.
            if (currentIndex().isValid())
                CellClick(currentIndex().column());
            break;
        default:
            break;
    }
}

}  // namespace karvo::config
