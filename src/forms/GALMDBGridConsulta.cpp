/*
 * Draws and drives the search grid on top of TDataGrid. TitulosConsulta is an overlay child of the
 * header viewport that repaints the titles on every resize, geometry change or horizontal scroll.
 * It asks the grid for the sorted column, its direction and the arrow rectangle, all derived from
 * the first key of the table's sort list. MarcaDelegate draws mark cells in the columns chosen by
 * setCampoCK. Cell clicks and the moving keys reach CellClick, which edits and posts the mark
 * field. Title clicks reach TitleClick, which replaces the table's sort.
 */
#include "forms/GALMDBGridConsulta.h"

#include "platform/dataset/DataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace karvo::forms {

namespace {

// The marked value, compared after trimming; any other content, "N" or empty included, reads as
// unmarked.
const QString kMarcado = QStringLiteral("S");
const QColor kVerdeDinheiro(0xC0, 0xDC, 0xC0);
const QColor kFixa(0x00, 0x9B, 0x9B);  // $9B9B00

// The titles, drawn over the header (which keeps its own sizing and clicks): a gradient, a one-pixel
// 3D frame, white captions in each title's alignment; the sorted title black on money green with its
// arrow.
class TitulosConsulta : public QWidget {
  public:
    // Parented to the header viewport, so it is stacked over the sections; it is transparent for
    // the mouse, so resizing and section clicks still reach the header.
    explicit TitulosConsulta(TGALMDBGridConsulta* grid)
        : QWidget(grid->horizontalHeader()->viewport()), m_grid(grid) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QHeaderView* h = grid->horizontalHeader();
        // The viewport's Resize events are followed in eventFilter to keep the overlay covering
        // it.
        h->viewport()->installEventFilter(this);
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        setGeometry(h->viewport()->rect());
        show();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const QHeaderView* h = m_grid->horizontalHeader();
        const QAbstractItemModel* m = m_grid->model();
        if (!m)
            return;
        // Each model column is drawn at its viewport position, so a scrolled header shifts the
        // titles with the sections; hidden sections are skipped.
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect rect(h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            const bool ordenada = c == m_grid->colunaOrdenada();
            if (ordenada) {
                painter.fillRect(rect, kVerdeDinheiro);
            } else {
                QLinearGradient g(rect.topLeft(), rect.bottomLeft());
                g.setColorAt(0, QColor(0x40, 0x80, 0x80));
                g.setColorAt(1, QColor(0x53, 0xA6, 0xA7));
                painter.fillRect(rect, g);
            }
            // White top and left edges with darker bottom and right edges give each title a raised
            // one-pixel frame.
            painter.setPen(QColor(Qt::white));
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.setPen(kFixa.darker(150));
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
            painter.setPen(ordenada ? QColor(Qt::black) : QColor(Qt::white));
            painter.setFont(h->font());
            // The horizontal alignment comes from setAlinhamentoTitulo and the vertical one is
            // always centred; 2 pixels are kept free on each side.
            painter.drawText(rect.adjusted(2, 0, -2, 0), int(m_grid->alinhamentoTitulo(c) | Qt::AlignVCenter),
                             m->headerData(c, Qt::Horizontal).toString());
            // The arrow rectangle is empty unless this is the sorted column and its title is not
            // centred.
            const QRect seta = m_grid->retanguloSeta(c);
            if (!seta.isEmpty()) {
                QStyleOption opt;
                opt.initFrom(this);
                opt.rect = seta;
                // Both text roles are set black so the style draws the arrow black on the green
                // sorted title.
                opt.palette.setColor(QPalette::ButtonText, Qt::black);
                opt.palette.setColor(QPalette::WindowText, Qt::black);
                style()->drawPrimitive(
                    m_grid->ordemDecrescente() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp,
                    &opt, &painter, this);
            }
        }
    }

  private:
    TGALMDBGridConsulta* m_grid;
};

// The mark column: the cell's colours, then a check box or a radio button instead of the text.
class MarcaDelegate : public QStyledItemDelegate {
  public:
    explicit MarcaDelegate(TGALMDBGridConsulta* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A cell counts as selected when it is in the selection, or when it is the current cell
        // and the grid has the focus.
        const bool selected = option.state.testFlag(QStyle::State_Selected) ||
                              (index == m_grid->currentIndex() && m_grid->hasFocus());
        const CellColors c = m_grid->cellColors(index.row(), index.column(), selected);
        if (c.background.isValid())
            painter->fillRect(option.rect, c.background);
        QStyleOptionButton marca;
        // A 16×16 indicator centred across the cell and 1 pixel below its top. For a cell at x 100
        // with width 60, x is 100 + 30 − 8 = 122.
        marca.rect = QRect(option.rect.left() + option.rect.width() / 2 - 8, option.rect.top() + 1, 16, 16);
        // The raw EditRole value is trimmed, so "S " is on; anything else is off.
        marca.state = QStyle::State_Enabled |
                      (index.data(Qt::EditRole).toString().trimmed() == kMarcado ? QStyle::State_On
                                                                                 : QStyle::State_Off);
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
    // Typing never edits cells; the marks change only through CellClick.
    setEditable(false);
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    // The sort is this grid's own: the current row stays where it is.
    setSortOnTitleClick(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The overlay is owned by the header viewport through its parent, so no pointer to it is kept.
    new TitulosConsulta(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { TitleClick(column); });
    // Precedence: a selected cell uses CorFoco with black text, then the current row uses
    // CorLinha, then the alternating colours. Only the last two use the window's text colour.
    setCellStyle([this](const dataset::DataSet& t, int row, int, bool selected) {
        const QColor texto = m_corTexto ? m_corTexto(t, row) : QColor(Qt::black);
        if (selected)
            return CellColors{CorFoco, Qt::black};
        if (row == t.recNo())
            return CellColors{CorLinha, texto};
        // Record numbers count from 1: the first row is an odd record.
        return CellColors{row % 2 == 0 ? CorImpar : CorPar, texto};
    });
    // Any cell click clears the title-click flag, so a double click on a row works again.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_cliqueNoTitulo = false;
        if (index.isValid())
            CellClick(index.column());
    });
}

void TGALMDBGridConsulta::setCorDoTexto(CorDoTexto cor) {
    m_corTexto = std::move(cor);
    viewport()->update();
}

// Every column's delegate is reset first, so a previous mark column goes back to plain text. Then
// every column whose field matches, ignoring case, gets a MarcaDelegate. This needs a model. An
// empty field installs none.
void TGALMDBGridConsulta::setCampoCK(const QString& field) {
    for (int c = 0; c < model()->columnCount(); ++c)
        setItemDelegateForColumn(c, nullptr);
    m_campoCK = field;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (colunaDaMarca(c))
            setItemDelegateForColumn(c, new MarcaDelegate(this));
}

// A full repaint switches every mark cell between the box and the radio drawing.
void TGALMDBGridConsulta::setCheckBox(bool on) {
    m_checkBox = on;
    viewport()->update();
}

void TGALMDBGridConsulta::setRadioButton(bool on) {
    setCheckBox(!on);
}

// An empty mark field never matches any column.
bool TGALMDBGridConsulta::colunaDaMarca(int column) const {
    return !m_campoCK.isEmpty() && fieldOfColumn(column).compare(m_campoCK, Qt::CaseInsensitive) == 0;
}

void TGALMDBGridConsulta::CellClick(int column) {
    dataset::DataSet* t = table();
    // No mark field, marks not editable, no table, a closed table or no rows: the click changes
    // nothing.
    if (m_campoCK.isEmpty() || !m_editar || !t || !t->isActive() || t->isEmpty())
        return;
    // Outside the mark column a click marks only with AutoCheck.
    if (!colunaDaMarca(column) && !m_autoCheck)
        return;
    // Check-box mode toggles "S" and "N" and posts on every click.
    if (m_checkBox) {
        t->edit();
        t->setValue(m_campoCK, t->asString(m_campoCK).trimmed() == kMarcado ? QStringLiteral("N") : kMarcado);
        t->post();
    } else {
        // One marked row: the previous mark goes with the pending changes.
        const int row = t->recNo();
        // Radio mode discards every pending change, the previous mark included. The row number is
        // read first so the cursor can go back to it before it is marked "S". Clicking an already
        // marked row leaves it marked.
        t->cancelUpdates();
        t->moveTo(row);
        t->edit();
        t->setValue(m_campoCK, kMarcado);
        t->post();
    }
    viewport()->update();
}

void TGALMDBGridConsulta::setAlinhamentoTitulo(int column, Qt::Alignment alignment) {
    // Only the horizontal bits are kept; the vertical alignment is always centred when drawing.
    m_alinhamentos.insert(column, alignment & Qt::AlignHorizontal_Mask);
    horizontalHeader()->viewport()->update();
}

Qt::Alignment TGALMDBGridConsulta::alinhamentoTitulo(int column) const {
    return m_alinhamentos.value(column, Qt::AlignLeft);
}

// A column sorts only when the table is active, the column has a field the table knows, the field
// is not in the calculated list (ignoring case), and it is not memo, blob or nested.
bool TGALMDBGridConsulta::ordenavel(int column) const {
    const dataset::DataSet* t = table();
    const QString campo = fieldOfColumn(column);
    if (!t || !t->isActive() || campo.isEmpty() || t->fieldIndex(campo) < 0)
        return false;
    if (m_calculados.contains(campo, Qt::CaseInsensitive))
        return false;
    const dataset::FieldType tipo = t->field(campo).type;
    return tipo != dataset::FieldType::Memo && tipo != dataset::FieldType::Blob &&
           tipo != dataset::FieldType::Nested;
}

void TGALMDBGridConsulta::TitleClick(int column) {
    // The flag is set before the sortability check, so even a click on an unsortable title
    // suppresses the double click that follows.
    m_cliqueNoTitulo = true;
    if (!ordenavel(column))
        return;
    dataset::DataSet* t = table();
    // The field name is taken as the table spells it, not as the column does.
    const QString campo = t->field(fieldOfColumn(column)).name;
    // A flip requires the table to be sorted by this column alone; a multi-key sort starts again
    // ascending. Clicks on one title go ascending, descending, ascending.
    const bool mesma = column == colunaOrdenada() && t->sort().size() == 1;
    // Ascending on a new column; the same column flips. The current record stays current.
    t->setSort(QList<dataset::SortKey>{{campo, mesma && !ordemDecrescente(), false}});
    const QString titulo = model()->headerData(column, Qt::Horizontal).toString();
    QHeaderView* cabecalho = horizontalHeader();
    // The section grows by 16 pixels when the caption leaves less than the arrow's width. Width
    // 100 with a caption of 90: 90 ≥ 84, so it becomes 116, at most once per click.
    if (cabecalho->fontMetrics().horizontalAdvance(titulo) >= cabecalho->sectionSize(column) - 16)
        cabecalho->resizeSection(column, cabecalho->sectionSize(column) + 16);
    // After the sort the current row is scrolled into view again.
    showCurrentRow();
    cabecalho->viewport()->update();
}

QRect TGALMDBGridConsulta::retanguloSeta(int column) const {
    if (column < 0 || column != colunaOrdenada())
        return {};
    const Qt::Alignment alinhamento = alinhamentoTitulo(column);
    if (alinhamento & Qt::AlignHCenter)
        return {};
    const QHeaderView* cabecalho = horizontalHeader();
    const int esquerda = cabecalho->sectionViewportPosition(column);
    const int largura = cabecalho->sectionSize(column);
    const int titulo =
        cabecalho->fontMetrics().horizontalAdvance(model()->headerData(column, Qt::Horizontal).toString());
    // Left-aligned: 5 pixels after the caption; right-aligned: 16 pixels before it. Left 0, width
    // 120, caption 60: x is 65, or 44 when right-aligned.
    const int x = (alinhamento & Qt::AlignRight) ? esquerda + largura - titulo - 16 : esquerda + titulo + 5;
    return {x, 0, 16, 16};
}

void TGALMDBGridConsulta::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click right after a title click is no row's double click.
    if (m_cliqueNoTitulo && event->button() == Qt::LeftButton)
        return;
    TDataGrid::mouseDoubleClickEvent(event);
}

// Only the first sort key counts, matched against the column fields ignoring case. An unsorted
// table or a key on no shown column gives -1.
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

void TGALMDBGridConsulta::keyPressEvent(QKeyEvent* event) {
    TDataGrid::keyPressEvent(event);
    // The base class moves the cursor first, so currentIndex is the cell reached. CellClick then
    // toggles (check box) or sets (radio) that row's mark under its own conditions, even when the
    // key did not move.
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

}  // namespace karvo::forms
