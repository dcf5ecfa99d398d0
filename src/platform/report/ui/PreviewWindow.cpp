/*
 * A preview dialog over a laid-out Document: a toolbar for printing, PDF and spreadsheet export,
 * page navigation, zoom and text search, above a PageView in a scroll area and a status line. The
 * current page m_current is 0-based, and -1 when there are no pages. goToPage moves it and scrolls
 * the view; syncCurrentFromScroll follows the scroll bar back, and m_scrolling keeps the two from
 * feeding each other. Zoom is either a percent of the screen's true size or a fit to the viewport,
 * and fit modes are recomputed on every resize.
 */
#include "platform/report/ui/PreviewWindow.h"

#include "platform/report/Errors.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/ui/Printing.h"
#include "platform/ui/AguardeVista.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace karvo::report {
namespace {

constexpr int kViewSpacing = 12;
// The percent entries of the zoom box, after its two fit entries; each item's data holds its
// percent.
const int kZoomSteps[] = {50, 75, 100, 125, 150, 200};

// Removes separators and characters reserved in file names, then trims: "Vendas: 2/3" becomes
// "Vendas 23"; an empty result falls back to "relatorio".
QString safeFileName(QString name) {
    for (const QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.remove(bad);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("relatorio") : name;
}

}  // namespace

PreviewWindow::PreviewWindow(Document document, const PreviewOptions& options, QWidget* parent)
    : QDialog(parent),
      m_doc(std::move(document)),
      m_options(options),
      m_zoomMode(options.zoomMode),
      m_zoomPercent(std::clamp(options.zoomPercent, 10, 800)) {
    karvo::ui::TfrmAguardeVista::hideAll();  // the report is ready: the wait is over
    setWindowTitle(m_doc.title.isEmpty() ? QStringLiteral("Visualização") : m_doc.title);
    buildUi();
    // buildUi must come first, because applyZoom and goToPage use m_view and m_scroll. Zooming
    // before goToPage lets the scroll position be taken from page rectangles at their final scale.
    applyZoom();
    goToPage(1);
    // This message stays, because updateControls writes the status only when there are pages.
    if (m_doc.isEmpty())
        setStatus(QStringLiteral("O relatório não tem páginas."));
    if (m_options.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    m_print = bar->addAction(QStringLiteral("Imprimir"), this, [this] { print(); });
    m_print->setObjectName(QStringLiteral("imprimir"));
    m_print->setShortcut(QKeySequence::Print);
    m_exportPdf = bar->addAction(QStringLiteral("Exportar PDF"), this, [this] { exportPdf(); });
    m_exportPdf->setObjectName(QStringLiteral("exportarPdf"));
    m_exportXlsx = bar->addAction(QStringLiteral("Exportar Planilha"), this, [this] { exportXlsx(); });
    m_exportXlsx->setObjectName(QStringLiteral("exportarPlanilha"));
    bar->addSeparator();

    m_first = bar->addAction(QStringLiteral("Primeira"), this, [this] { goToPage(1); });
    m_previous = bar->addAction(QStringLiteral("Anterior"), this, [this] { goToPage(currentPage() - 1); });
    m_pageSpin = new QSpinBox(bar);
    m_pageSpin->setObjectName(QStringLiteral("pagina"));
    // An empty document gets the range 0 to 0.
    m_pageSpin->setRange(m_doc.isEmpty() ? 0 : 1, std::max(0, m_doc.pageCount()));
    bar->addWidget(m_pageSpin);
    m_pageCountLabel = new QLabel(QStringLiteral(" de %1 ").arg(m_doc.pageCount()), bar);
    bar->addWidget(m_pageCountLabel);
    m_next = bar->addAction(QStringLiteral("Próxima"), this, [this] { goToPage(currentPage() + 1); });
    m_last = bar->addAction(QStringLiteral("Última"), this, [this] { goToPage(pageCount()); });
    m_first->setObjectName(QStringLiteral("primeira"));
    m_previous->setObjectName(QStringLiteral("anterior"));
    m_next->setObjectName(QStringLiteral("proxima"));
    m_last->setObjectName(QStringLiteral("ultima"));
    bar->addSeparator();

    m_zoomCombo = new QComboBox(bar);
    m_zoomCombo->setObjectName(QStringLiteral("zoom"));
    m_zoomCombo->addItem(QStringLiteral("Largura da página"));
    m_zoomCombo->addItem(QStringLiteral("Página inteira"));
    for (const int step : kZoomSteps)
        m_zoomCombo->addItem(QStringLiteral("%1%").arg(step), step);
    bar->addWidget(m_zoomCombo);
    // These steps start from the scale actually shown, so from a fit mode they start at the fitted
    // percent and switch to percent mode.
    auto* zoomOut = bar->addAction(QStringLiteral("-"), this, [this] { setZoomPercent(zoomPercent() - 10); });
    auto* zoomIn = bar->addAction(QStringLiteral("+"), this, [this] { setZoomPercent(zoomPercent() + 10); });
    zoomOut->setObjectName(QStringLiteral("reduzir"));
    zoomIn->setObjectName(QStringLiteral("ampliar"));
    bar->addSeparator();

    bar->addWidget(new QLabel(QStringLiteral("Localizar: "), bar));
    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("localizar"));
    m_findEdit->setMaximumWidth(220);
    bar->addWidget(m_findEdit);
    auto* find = bar->addAction(QStringLiteral("Próximo"), this, [this] { findNext(m_findEdit->text()); });
    find->setObjectName(QStringLiteral("localizarProximo"));
    find->setShortcut(QKeySequence::FindNext);
    // An action of the dialog, not of the toolbar, so the standard Find shortcut works anywhere in
    // the window to focus and select the search box.
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, this, [this] {
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
    addAction(focusFind);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    layout->addWidget(bar);

    m_view = new PageView(&m_doc);
    m_view->setContinuous(m_options.continuous);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(m_scroll, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("situacao"));
    m_status->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_status);

    // updateControls sets this box under a signal blocker, so only the user's changes arrive here.
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != currentPage())
            goToPage(page);
    });
    // activated fires only on the user's choice, so applyZoom setting the index does not come back
    // here.
    connect(m_zoomCombo, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            setZoomMode(ZoomMode::PageWidth);
        else if (index == 1)
            setZoomMode(ZoomMode::WholePage);
        else
            setZoomPercent(m_zoomCombo->itemData(index).toInt());
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { syncCurrentFromScroll(); });

    // With no pages there is nothing to print or export.
    const bool hasPages = !m_doc.isEmpty();
    m_print->setEnabled(hasPages);
    m_exportPdf->setEnabled(hasPages);
    m_exportXlsx->setEnabled(hasPages);
}

// ---- zoom and navigation -------------------------------------------------------------------------

int PreviewWindow::zoomPercent() const {
    // Screen pixels per millimetre come from the logical DPI: at 96 dpi that is about 3.78, so a
    // view at 5.67 px/mm reports 150.
    const double screen = m_view->logicalDpiX() / kMmPerInch;
    return static_cast<int>(std::lround(m_view->pxPerMm() / screen * 100));
}

void PreviewWindow::setZoomPercent(int percent) {
    m_zoomMode = ZoomMode::Percent;
    m_zoomPercent = std::clamp(percent, 10, 800);
    applyZoom();
}

void PreviewWindow::setZoomMode(ZoomMode mode) {
    m_zoomMode = mode;
    applyZoom();
}

void PreviewWindow::applyZoom() {
    const double screen = m_view->logicalDpiX() / kMmPerInch;
    double pxPerMm = m_zoomPercent / 100.0 * screen;
    if (!m_doc.isEmpty() && m_zoomMode != ZoomMode::Percent) {
        // In fit modes the stored percent is ignored; room is the viewport less the view's spacing
        // on both sides and 4 px.
        const QSize room = m_scroll->viewport()->size() - QSize(2 * kViewSpacing + 4, 2 * kViewSpacing + 4);
        double widest = 0;
        for (const Page& page : m_doc.pages)
            widest = std::max(widest, page.setup.sizeMm().width());
        // Page width fits the widest page; whole page takes the smaller of both ratios for the
        // current page: in a 800 x 600 room an A4 page gives min(3.81, 2.02) = 2.02 px/mm.
        pxPerMm = room.width() / widest;
        if (m_zoomMode == ZoomMode::WholePage) {
            const QSizeF size = m_doc.pages[std::max(0, m_current)].setup.sizeMm();
            pxPerMm = std::min(room.width() / size.width(), room.height() / size.height());
        }
    }
    m_view->setPxPerMm(pxPerMm);
    if (m_zoomMode == ZoomMode::PageWidth)
        m_zoomCombo->setCurrentIndex(0);
    else if (m_zoomMode == ZoomMode::WholePage)
        m_zoomCombo->setCurrentIndex(1);
    else {
        // A percent outside the list (110 after one "+" from 100) has no entry, so the box shows
        // it as placeholder text with no item selected.
        const int index = m_zoomCombo->findData(m_zoomPercent);
        if (index >= 0) {
            m_zoomCombo->setCurrentIndex(index);
        } else {
            m_zoomCombo->setCurrentIndex(-1);
            m_zoomCombo->setPlaceholderText(QStringLiteral("%1%").arg(m_zoomPercent));
        }
    }
    // The page rectangles moved with the scale, so the current page is brought back into view.
    scrollToPage(m_current);
}

void PreviewWindow::goToPage(int page) {
    if (m_doc.isEmpty()) {
        m_current = -1;
        updateControls();
        return;
    }
    // The 1-based page is clamped: with 5 pages, 0 gives index 0 and 9 gives index 4.
    const int index = std::clamp(page - 1, 0, m_doc.pageCount() - 1);
    const bool changed = index != m_current;
    m_current = index;
    // In single-page mode the view holds only one page, so it must switch before scrolling to it.
    if (!m_view->continuous())
        m_view->setSinglePage(index);
    scrollToPage(index);
    updateControls();
    // pageChanged carries the 1-based page and is emitted only when the page really changed.
    if (changed)
        emit pageChanged(currentPage());
}

void PreviewWindow::scrollToPage(int index) {
    const QRect r = m_view->pageRect(index);
    if (r.isEmpty())
        return;
    // Marks the scroll bar change as ours, so syncCurrentFromScroll does not take it for the user
    // scrolling. Subtracting kViewSpacing keeps the gap above the page in view.
    m_scrolling = true;
    m_scroll->verticalScrollBar()->setValue(std::max(0, r.top() - kViewSpacing));
    m_scrolling = false;
}

void PreviewWindow::syncCurrentFromScroll() {
    if (m_scrolling || !m_view->continuous() || m_doc.isEmpty())
        return;
    // The page is probed a third of the way down the viewport, at the view's centre; pageAt picks
    // the nearest page, so the gaps between pages count too.
    const int y = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    const int index = m_view->pageAt(QPoint(m_view->width() / 2, y));
    if (index >= 0 && index != m_current) {
        m_current = index;
        updateControls();
        emit pageChanged(currentPage());
    }
}

void PreviewWindow::updateControls() {
    const int page = currentPage();
    const int count = pageCount();
    {
        // Without the blocker, setting the value would emit valueChanged and navigate again.
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setValue(page);
    }
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    // Next and last need a page that is not already the last one.
    m_next->setEnabled(page >= 1 && page < count);
    m_last->setEnabled(page >= 1 && page < count);
    if (count > 0)
        setStatus(QStringLiteral("Página %1 de %2").arg(page).arg(count));
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Fit modes depend on the viewport's size, while a fixed percent does not.
    if (m_zoomMode != ZoomMode::Percent)
        applyZoom();
}

void PreviewWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

QString PreviewWindow::statusText() const {
    return m_status->text();
}

// ---- search ----------------------------------------------------------------------------------------

bool PreviewWindow::findNext(const QString& text) {
    if (text.trimmed().isEmpty())
        return false;
    // The whole document is searched again on each call; with no match the old highlight is
    // cleared.
    const QVector<Document::Match> matches = m_doc.find(text);
    if (matches.isEmpty()) {
        m_view->setHighlight(-1, QRectF());
        setStatus(QStringLiteral("Texto não encontrado: \"%1\"").arg(text));
        return false;
    }
    // For a new text, m_findIndex is set one before the first match on or after the current page,
    // so the step below lands on it. With matches on pages 0, 2 and 4 and page 3 shown, it becomes
    // 1 and the step gives 2 (page 4). With none from there on it stays -1 and the step gives the
    // first match.
    if (text != m_findText) {
        // A new search starts on the page being shown.
        m_findText = text;
        m_findIndex = -1;
        for (int i = 0; i < matches.size(); ++i) {
            if (matches[i].page >= std::max(0, m_current)) {
                m_findIndex = i - 1;
                break;
            }
        }
    }
    // The same text steps to the next match and wraps to the first after the last.
    m_findIndex = (m_findIndex + 1) % static_cast<int>(matches.size());
    const Document::Match& match = matches[m_findIndex];
    const QRectF area = m_doc.pages[match.page].items[match.item].rect;
    m_view->setHighlight(match.page, area);
    goToPage(match.page + 1);
    const QRect pageRect = m_view->pageRect(match.page);
    if (!pageRect.isEmpty()) {
        // goToPage scrolled to the page's top, so this scrolls further until the match's top line
        // is visible, with a third of the viewport as margin.
        const int y = pageRect.top() + static_cast<int>(area.top() * m_view->pxPerMm());
        m_scroll->ensureVisible(m_view->width() / 2, y, 0, m_scroll->viewport()->height() / 3);
    }
    setStatus(QStringLiteral("Página %1 de %2 - encontrado %3 de %4")
                  .arg(currentPage())
                  .arg(pageCount())
                  .arg(m_findIndex + 1)
                  .arg(matches.size()));
    return true;
}

// ---- output ----------------------------------------------------------------------------------------

QString PreviewWindow::askFileName(const QString& caption, const QString& extension, const QString& filter) {
    // The default name is the option's file name, or the document's title when that is empty, made
    // fit for a file name.
    const QString base = safeFileName(m_options.fileName.isEmpty() ? m_doc.title : m_options.fileName);
    QString path = ui::FileDialog::getSaveFileName(this, caption, base + u'.' + extension, filter);
    if (path.isEmpty())
        return QString();
    // The extension is added when the chosen name lacks it, compared case-insensitively: "vendas"
    // becomes "vendas.xlsx", while "vendas.XLSX" stays.
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path += u'.' + extension;
    return path;
}

bool PreviewWindow::exportPdf() {
    if (m_doc.isEmpty())
        return false;
    const QString path = askFileName(QStringLiteral("Exportar para PDF"), QStringLiteral("pdf"),
                                     QStringLiteral("Documento PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // Only ReportError is caught and shown; other exceptions leave this method.
    try {
        writePdfFile(m_doc, path, m_options.pdf);
    } catch (const ReportError& e) {
        ui::MessageBox::warning(QStringLiteral("Atenção"), e.message(), this);
        return false;
    }
    setStatus(QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool PreviewWindow::exportXlsx() {
    if (m_doc.isEmpty())
        return false;
    const QString path = askFileName(QStringLiteral("Exportar para planilha"), QStringLiteral("xlsx"),
                                     QStringLiteral("Planilha do Excel (*.xlsx)"));
    if (path.isEmpty())
        return false;
    try {
        writeXlsxFile(m_doc, path, m_options.xlsx);
    } catch (const ReportError& e) {
        ui::MessageBox::warning(QStringLiteral("Atenção"), e.message(), this);
        return false;
    }
    setStatus(QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path)));
    // An opener set on the window replaces the desktop's default handler for the file.
    if (m_options.openSpreadsheetAfterExport) {
        if (m_opener)
            m_opener(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    return true;
}

bool PreviewWindow::print() {
    if (m_doc.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.title);
    // The printer's page layout is taken from the first page's setup.
    printer.setPageLayout(m_doc.pages.first().setup.toPageLayout());
    // A chooser set on the window replaces the print dialog; the default dialog limits the range
    // to the document's pages and offers page ranges.
    const bool accepted = m_chooser ? m_chooser(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return false;
    try {
        // printDocument returning false gets a generic message, while a ReportError shows its own.
        if (!printDocument(m_doc, printer)) {
            ui::MessageBox::warning(QStringLiteral("Atenção"),
                                    QStringLiteral("Não foi possível imprimir o relatório."), this);
            return false;
        }
    } catch (const ReportError& e) {
        ui::MessageBox::warning(QStringLiteral("Atenção"), e.message(), this);
        return false;
    }
    return true;
}

}  // namespace karvo::report
