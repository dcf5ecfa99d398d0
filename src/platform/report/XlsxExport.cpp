/*
 * Turns a laid-out Document into an .xlsx sheet with libxlsxwriter: the left edges of exported
 * items become columns, items whose tops nearly match share a row, and pages follow one another
 * down the same sheet. Text items go into cells, as numbers when the sheet can hold the shown
 * value exactly, and pictures are placed as images anchored to their cell. Because the library
 * writes only to a named file, writeXlsx builds the workbook in a temporary folder, rewrites the
 * application name inside it with libzip, then copies the bytes to the caller's device. Failures
 * are raised as ExportError with Portuguese messages.
 */
#include "platform/report/XlsxExport.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ValueFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

#include <xlsxwriter.h>
#include <zip.h>

namespace karvo::report {
namespace {

constexpr double kRowTolerance = 0.5;     // mm: items whose tops differ less share a row
constexpr double kColumnTolerance = 1.0;  // mm: left edges closer than this share a column
// The length each cell's joined text is cut to before it is written.
constexpr int kMaxCellText = 32767;
constexpr int kSheetDigits = 15;  // significant digits a spreadsheet keeps of a number

// What gathers in one cell of one row: every text that fell in that column, the number and mask of
// the last of them, and how many items merged there.
struct Cell {
    QStringList texts;
    QVariant number;
    QString numberFormat;
    bool bold = false;
    bool multiline = false;
    int items = 0;
};

// Repeated items, empty texts, null pictures and items of any other kind are left out; with
// pageBandsOnce the page header is kept on the first page only and the page footer on the last
// only.
bool exported(const PageItem& item, int page, int pageCount, const XlsxOptions& options) {
    if (item.repeated)
        return false;
    if (item.kind == ItemKind::Text ? item.text.isEmpty()
                                    : item.kind != ItemKind::Picture || item.image.isNull())
        return false;
    if (options.pageBandsOnce) {
        if (item.band == BandKind::PageHeader && page > 0)
            return false;
        if (item.band == BandKind::PageFooter && page < pageCount - 1)
            return false;
    }
    return true;
}

// Whether a spreadsheet holds exactly the number a cell shows (rounded as its mask rounds it): beyond
// 15 significant digits it would show another number, so such a value goes as the printed text.
bool heldExactly(const Decimal& value, const QString& mask) {
    // Counts the significant digits of the rounded value's units after dropping trailing zeros:
    // units 1234500 give 12345, five digits; the sign is taken off in unsigned arithmetic so the
    // smallest int64 does not overflow.
    try {
        const std::int64_t units = shownNumber(value, mask).units();
        auto magnitude =
            units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
        while (magnitude != 0 && magnitude % 10 == 0)
            magnitude /= 10;
        int digits = 0;
        for (; magnitude != 0; magnitude /= 10)
            ++digits;
        return digits <= kSheetDigits;
    } catch (const std::exception&) {
        return false;  // out of the exact range once rounded: printed as its digits
    }
}

// Removes the characters a sheet name may not hold, keeps at most 31 characters, and falls back to
// a fixed name when nothing is left.
QString sheetName(const QString& wanted) {
    QString name = wanted;
    for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.remove(bad);
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

// What the library's error says, in Portuguese, with the cause named as for every file the program writes.
QString xlsxErrorText(lxw_error error, int code, const QString& folder) {
    // File and zip errors name the system cause from the given code, memory has its own text, and
    // any other error shows its numeric code.
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("memória insuficiente");
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return motivoDoErro(code, folder);
        default:
            return QStringLiteral("falha da biblioteca de planilhas (código %1)").arg(int(error));
    }
}

// What failed in libzip, in Portuguese, with the system's cause when there is one.
QString zipErrorText(zip_error_t* error, const QString& folder) {
    // A system-level libzip error is passed on with its system code.
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return motivoDoErro(zip_error_code_system(error), folder);
    if (zip_error_code_zip(error) == ZIP_ER_MEMORY)
        return QStringLiteral("memória insuficiente");
    return QStringLiteral("falha da biblioteca de compactação (código %1)").arg(zip_error_code_zip(error));
}

// The library always names a program of its own choice as the maker in docProps/app.xml: the built
// file names the one of the options instead, or none. Returns an empty text, or what failed.
QString nameApplication(const QString& path, const QString& application, const QString& folder) {
    int code = 0;
    // On an open failure the returned code is wrapped in a zip_error_t so it shares the same error
    // text.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error, folder);
        zip_error_fini(&error);
        return text;
    }
    // The text is taken before zip_discard because the error belongs to the archive and is freed
    // with it; discarding leaves the file as the library wrote it.
    auto failure = [&](zip_error_t* error) {
        const QString text = zipErrorText(error, folder);
        zip_discard(archive);
        return text;
    };
    const char* const name = "docProps/app.xml";
    zip_stat_t st;
    zip_file_t* file = nullptr;
    // The entry must exist and report its size, since the read buffer is sized from it.
    if (zip_stat(archive, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(file = zip_fopen_index(archive, st.index, 0)))
        return failure(zip_get_error(archive));
    QByteArray xml(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    // A short read counts as a failure, and the file's error text is taken before zip_fclose frees
    // it.
    const bool whole = zip_fread(file, xml.data(), st.size) == static_cast<zip_int64_t>(st.size);
    const QString readFailure = whole ? QString() : zipErrorText(zip_file_get_error(file), folder);
    zip_fclose(file);
    if (!whole) {
        zip_discard(archive);
        return readFailure;
    }
    // Every Application element is replaced by one holding the escaped name, or removed when the
    // name is empty.
    static const QRegularExpression element(QStringLiteral("<Application>[^<]*</Application>"));
    QString text = QString::fromUtf8(xml);
    text.replace(element,
                 application.isEmpty()
                     ? QString()
                     : QStringLiteral("<Application>%1</Application>").arg(application.toHtmlEscaped()));
    xml = text.toUtf8();
    // The source borrows xml's bytes without owning them (freep 0), so xml must stay alive until
    // zip_close writes the archive.
    zip_source_t* source =
        zip_source_buffer(archive, xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
    if (!source)
        return failure(zip_get_error(archive));
    if (zip_file_replace(archive, st.index, source, 0) != 0) {
        // A source that the replace did not take is still owned here and must be freed.
        zip_source_free(source);
        return failure(zip_get_error(archive));
    }
    // The date of the library's other parts, not the time of the export.
    if ((st.valid & ZIP_STAT_MTIME) && zip_file_set_mtime(archive, st.index, st.mtime, 0) != 0)
        return failure(zip_get_error(archive));
    // zip_close writes the changes to the file; when it fails the archive is still open and is
    // discarded.
    if (zip_close(archive) != 0)
        return failure(zip_get_error(archive));
    return QString();
}

// Owns the libxlsxwriter workbook, caches one format for each distinct bold, wrap and mask, and
// keeps the byte arrays whose pointers the library holds until close.
class Workbook {
  public:
    // The library's own temporary files go into `folder` too, not into a fixed system folder.
    Workbook(const QString& path, const QString& folder)
        : m_folder(QFile::encodeName(folder)), m_book(open(QFile::encodeName(path))) {}
    ~Workbook() {
        if (m_book)
            workbook_close(m_book);  // only on the error paths: close() releases it otherwise
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_book; }
    // The pointer is cleared before closing, so the destructor does not close a second time, and
    // the error of that single close is returned.
    lxw_error close() {
        lxw_workbook* book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

    lxw_format* format(bool bold, const QString& numberFormat, bool wrap) {
        const QString key = QStringLiteral("%1|%2|%3").arg(bold).arg(wrap).arg(numberFormat);
        auto it = m_formats.constFind(key);
        if (it != m_formats.constEnd())
            return *it;
        lxw_format* f = workbook_add_format(m_book);
        if (bold)
            format_set_bold(f);
        if (wrap)
            format_set_text_wrap(f);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, NumberFormat(numberFormat).toExcel().toUtf8().constData());
        m_formats.insert(key, f);
        return f;
    }

    // libxlsxwriter keeps the pointers of the property strings until the file is closed.
    const char* keep(const QString& text) { return keep(text.toUtf8()); }
    // Each kept array's buffer stays where it is when the vector grows, because the arrays are
    // moved and not copied, so pointers handed out earlier remain valid.
    const char* keep(const QByteArray& bytes) {
        m_kept.push_back(bytes);
        return m_kept.back().constData();
    }

  private:
    lxw_workbook* open(const QByteArray& path) {
        lxw_workbook_options options{};
        // tmpdir points into m_folder, which is declared before m_book and so is already set when
        // open runs from the initializer list.
        options.tmpdir = m_folder.data();
        return workbook_new_opt(path.constData(), &options);
    }

    QByteArray m_folder;
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_formats;
    std::vector<QByteArray> m_kept;
};

constexpr double kPxPerMm = 96.0 / 25.4;  // the sheet's pixels: 96 per inch

// A picture where it prints: anchored at the cell of its row and column, moved by what lies between
// the cell's corner and the picture's, at the size it prints (fitted as on the page when it keeps
// its proportions).
void insertPicture(Workbook& book, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, double columnLeftMm,
                   double rowTopMm, const PageItem& item) {
    QRectF target = item.rect;
    // The image is scaled to fit the item's rect and centred in it: a 200×100 image in a 40×40 mm
    // rect becomes 40×20 mm, placed 10 mm below the top.
    if (item.keepAspect) {
        QSizeF size = item.image.size();
        size.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2, size.width(), size.height());
    }
    if (target.width() <= 0 || target.height() <= 0)
        return;
    QImage image = item.image;
    // 96 pixels per inch is 3779.5 dots per metre, rounded to 3780, so the PNG's stated resolution
    // matches the sheet's pixels.
    const int dotsPerMeter = qRound(kPxPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw ExportError(
            QStringLiteral("Não foi possível gravar a figura \"%1\" na planilha.").arg(item.elementName));
    const char* data = book.keep(png);
    lxw_image_options options{};
    // The offsets are the never-negative distances, in sheet pixels, from the cell's column edge
    // and row top to the picture's corner; the scales turn image pixels into the printed size: 40
    // mm is about 151 px, so a 302 px wide image gets an x_scale of about 0.5.
    options.x_offset =
        static_cast<int32_t>(std::lround(std::max(0.0, target.left() - columnLeftMm) * kPxPerMm));
    options.y_offset = static_cast<int32_t>(std::lround(std::max(0.0, target.top() - rowTopMm) * kPxPerMm));
    options.x_scale = target.width() * kPxPerMm / image.width();
    options.y_scale = target.height() * kPxPerMm / image.height();
    if (worksheet_insert_image_buffer_opt(sheet, row, col, reinterpret_cast<const unsigned char*>(data),
                                          static_cast<size_t>(png.size()), &options) != LXW_NO_ERROR)
        throw ExportError(
            QStringLiteral("Não foi possível gravar a figura \"%1\" na planilha.").arg(item.elementName));
}

void fill(Workbook& book, const Document& document, const XlsxOptions& options) {
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), book.keep(sheetName(options.sheetName)));
    if (!sheet)
        throw ExportError(QStringLiteral("Não foi possível criar a planilha."));

    // Columns: the left edges of every exported text, merged when close.
    std::vector<double> lefts;
    const int pageCount = document.pageCount();
    for (int p = 0; p < pageCount; ++p) {
        for (const PageItem& item : document.pages[p].items) {
            if (exported(item, p, pageCount, options))
                lefts.push_back(item.rect.left());
        }
    }
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    // Sorted edges start a new column only when they lie more than kColumnTolerance past the last
    // kept edge: 10.0, 10.6 and 12.0 give columns 10.0 and 12.0.
    for (const double x : lefts) {
        if (columns.empty() || x - columns.back() > kColumnTolerance)
            columns.push_back(x);
    }
    // The last column whose edge is at most x + kColumnTolerance, or column 0 when x lies left of
    // all of them: with columns 10.0 and 12.0, x 11.5 gives 1 and x 10.6 gives 0.
    auto columnOf = [&](double x) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), x + kColumnTolerance);
        return static_cast<int>(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        // Each column is as wide as the gap to the next edge, and the last one is 30 mm; the width
        // is set at half the millimetres, at least 2: a 12 mm gap gives 6.
        const double widthMm = c + 1 < columns.size() ? columns[c + 1] - columns[c] : 30.0;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(2.0, widthMm / 2.0), nullptr);
    }

    // Only a cell made of a single item, with a number whose shown value fits in 15 digits, is
    // written as a number; merged and other cells go out as text.
    auto asNumber = [](const Cell& cell) {
        return cell.items == 1 && cell.number.isValid() &&
               heldExactly(cell.number.value<Decimal>(), cell.numberFormat);
    };

    lxw_row_t row = 0;
    for (int p = 0; p < pageCount; ++p) {
        std::vector<const PageItem*> items;
        for (const PageItem& item : document.pages[p].items) {
            if (exported(item, p, pageCount, options))
                items.push_back(&item);
        }
        // stable_sort keeps the page's own order among items with equal tops.
        std::stable_sort(items.begin(), items.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        size_t i = 0;
        while (i < items.size()) {
            const double rowTop = items[i]->rect.top();
            std::map<int, Cell> cells;
            std::vector<const PageItem*> pictures;
            // A row takes items while their tops are less than kRowTolerance below the row's first
            // top: tops 50.0, 50.3 and 50.6 give a row of 50.0 and 50.3, and 50.6 starts the next
            // row.
            for (; i < items.size() && items[i]->rect.top() - rowTop < kRowTolerance; ++i) {
                const PageItem& item = *items[i];
                if (item.kind == ItemKind::Picture) {
                    pictures.push_back(&item);
                    continue;
                }
                Cell& cell = cells[columnOf(item.rect.left())];
                cell.texts << item.text;
                // Each item overwrites number and numberFormat, but a cell that gets several items
                // then counts more than one item and is written as text.
                cell.number = item.number;
                cell.numberFormat = item.numberFormat;
                cell.bold = cell.bold || item.font.bold;
                cell.multiline = cell.multiline || item.lines.size() > 1 || item.text.contains(u'\n');
                ++cell.items;
            }
            for (const auto& [column, cell] : cells) {
                const auto col = static_cast<lxw_col_t>(column);
                if (asNumber(cell)) {
                    // The unrounded value is written as a double and shown through the converted
                    // mask.
                    const double value = cell.number.value<Decimal>().toDouble();
                    worksheet_write_number(sheet, row, col, value,
                                           book.format(cell.bold, cell.numberFormat, false));
                } else {
                    // Texts of merged items are joined with a blank and cut to kMaxCellText; a
                    // multi-line item turns wrapping on for its cell.
                    const QString text = cell.texts.join(u' ').left(kMaxCellText);
                    worksheet_write_string(sheet, row, col, text.toUtf8().constData(),
                                           book.format(cell.bold, QString(), cell.multiline));
                }
            }
            // columns is never empty here, because the left edge of every exported picture went
            // into it.
            for (const PageItem* picture : pictures) {
                const int column = columnOf(picture->rect.left());
                insertPicture(book, sheet, row, static_cast<lxw_col_t>(column),
                              columns[static_cast<size_t>(column)], rowTop, *picture);
            }
            // Each document row takes one sheet row, and the next page continues directly below
            // with no gap.
            ++row;
        }
    }
}

}  // namespace

// An empty document is refused before any file is made.
void writeXlsx(const Document& document, QIODevice& device, const XlsxOptions& options) {
    if (document.pages.isEmpty())
        throw ExportError(QStringLiteral("O relatório não tem páginas para exportar."));
    // The library writes only to a file: build it in a private folder, then copy it out.
    errno = 0;
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ExportError(
            QStringLiteral("Não foi possível criar uma pasta temporária para a planilha em \"%1\": %2")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), motivoDoErro(errno, QDir::tempPath())));
    const QString path = folder.filePath(QStringLiteral("relatorio.xlsx"));
    auto tempFailure = [&](lxw_error error, int code) {
        return ExportError(
            QStringLiteral("Não foi possível gerar a planilha na pasta temporária \"%1\": %2")
                .arg(QDir::toNativeSeparators(folder.path()), xlsxErrorText(error, code, folder.path())));
    };
    {
        errno = 0;
        // The Workbook is scoped to this block: if fill throws, its destructor closes the handle,
        // and on success the file is complete before nameApplication opens it.
        Workbook book(path, folder.path());
        if (!book.get())
            throw tempFailure(LXW_ERROR_CREATING_XLSX_FILE, errno);
        lxw_doc_properties properties{};
        const QString title = options.title.isEmpty() ? document.title : options.title;
        // The property strings point into copies the workbook keeps, because the library holds
        // them until close.
        properties.title = const_cast<char*>(book.keep(title));
        properties.author = const_cast<char*>(book.keep(options.author));
        properties.company = const_cast<char*>(book.keep(options.company));
        properties.comments = const_cast<char*>(book.keep(options.comments));
        workbook_set_properties(book.get(), &properties);
        fill(book, document, options);
        errno = 0;
        // close writes the whole file, and errno, cleared just before, gives the file cause of any
        // failure.
        const lxw_error error = book.close();
        if (error != LXW_NO_ERROR)
            throw tempFailure(error, errno);
    }
    // The application name is set only after the workbook is closed, because this step edits the
    // finished zip file.
    const QString naming = nameApplication(path, options.application, folder.path());
    if (!naming.isEmpty())
        throw ExportError(QStringLiteral("Não foi possível gerar a planilha na pasta temporária \"%1\": %2")
                              .arg(QDir::toNativeSeparators(folder.path()), naming));
    QFile built(path);
    if (!built.open(QIODevice::ReadOnly))
        throw ExportError(
            QStringLiteral("Não foi possível ler a planilha gerada: %1").arg(motivoErroArquivo(built)));
    // The built file is read into memory in one piece and written to the device in a single call.
    const QByteArray bytes = built.readAll();
    QString motivo;
    if (!gravaTudo(device, bytes, &motivo))
        throw ExportError(QStringLiteral("Não foi possível gravar a planilha: %1").arg(motivo));
}

void writeXlsxFile(const Document& document, const QString& path, const XlsxOptions& options) {
    // QSaveFile replaces path only on commit, so a throw before that point leaves any existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                              .arg(path, motivoErroArquivo(file)));
    writeXlsx(document, file, options);
    QString motivo;
    if (!concluiGravacao(file, &motivo))
        throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, motivo));
}

}  // namespace karvo::report
