#pragma once

#include "platform/report/Document.h"
#include "platform/report/PdfExport.h"
#include "platform/report/XlsxExport.h"

#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace karvo::report {

class PageView;

enum class ZoomMode { Percent, PageWidth, WholePage };

struct PreviewOptions {
    bool continuous = true;  // pages one under the other; false shows one page at a time
    ZoomMode zoomMode = ZoomMode::Percent;
    int zoomPercent = 100;
    bool maximised = true;
    // Proposed name of exported files, without extension (the document's title when empty).
    QString fileName;
    PdfOptions pdf;
    XlsxOptions xlsx;
    bool openSpreadsheetAfterExport = false;
};

// The print preview: page navigation, zoom, text search, printing and export to PDF and .xlsx.
//
// File names are asked through karvo::ui::FileDialog and problems shown through karvo::ui::MessageBox,
// so tests answer them. The printer dialog and the opening of an exported spreadsheet go through
// replaceable function objects for the same reason.
class PreviewWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit PreviewWindow(Document document, const PreviewOptions& options = PreviewOptions(),
                           QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const Document& document() const { return m_doc; }
    int pageCount() const { return m_doc.pageCount(); }
    // 1-based; 0 when there is no page.
    int currentPage() const { return m_current + 1; }
    void goToPage(int page);

    void setZoomPercent(int percent);
    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The scale in percent of the real size, whatever the mode.
    int zoomPercent() const;

    // Finds the next text containing `text` (letter case ignored) after the last one found, shows its
    // page and marks it. False, with a note in the status line, when there is none.
    bool findNext(const QString& text);
    QString statusText() const;

    bool exportPdf();
    bool exportXlsx();
    bool print();

    // Shows the printer dialog; true to print. The default is QPrintDialog.
    using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }
    // Opens an exported file (the spreadsheet, when asked to). The default is the desktop's handler.
    using FileOpener = std::function<void(const QString& path)>;
    void setFileOpener(FileOpener opener) { m_opener = std::move(opener); }

  signals:
    void pageChanged(int page);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildUi();
    void applyZoom();
    void scrollToPage(int index);
    void syncCurrentFromScroll();
    void updateControls();
    void setStatus(const QString& text);
    QString askFileName(const QString& caption, const QString& extension, const QString& filter);

    Document m_doc;
    PreviewOptions m_options;
    ZoomMode m_zoomMode;
    int m_zoomPercent;
    int m_current = 0;
    bool m_scrolling = false;
    QString m_findText;
    int m_findIndex = -1;
    PrinterChooser m_chooser;
    FileOpener m_opener;

    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_pageSpin = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_zoomCombo = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exportPdf = nullptr;
    QAction* m_exportXlsx = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

}  // namespace karvo::report
