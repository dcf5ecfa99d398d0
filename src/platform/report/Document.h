#pragma once

#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/PageSetup.h"
#include "platform/report/Style.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace karvo::report {

struct TextLine {
    QString text;
    double widthMm = 0.0;
    bool paragraphEnd = true;  // last line of its paragraph (never stretched when justified)
};

enum class ItemKind { Text, Box, Line, Picture };

// One positioned thing on a laid-out page, with its final text. Coordinates are millimetres from the
// page's top-left corner.
struct PageItem {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QString bandName;
    QString elementName;
    QRectF rect;

    // Text: the lines that print inside rect (after padding), each lineHeightMm tall.
    QString text;
    QVector<TextLine> lines;
    double lineHeightMm = 0.0;
    FontSpec font;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double paddingMm = 0.0;
    // The exact number behind a text that shows one (for spreadsheets), with the mask it shows with.
    QVariant number;
    QString numberFormat;

    // Box fill and border (also the background and border of a text).
    QColor fill;
    Border border;

    // Line
    QLineF line;
    double penWidthPt = 0.5;
    QColor penColor = Qt::black;
    LineStyle penStyle = LineStyle::Solid;

    // Picture
    QImage image;
    bool keepAspect = true;

    // Page numbers: filled in once every page exists.
    SystemVariable variable = SystemVariable::None;
    QString variableFormat;

    // Printed again because a page broke (column header, group header): spreadsheets leave it out.
    bool repeated = false;
};

struct Page {
    int number = 1;  // within its page set
    int count = 1;   // pages of its page set
    PageSetup setup;
    QVector<PageItem> items;
};

// A laid-out report: the pages with everything placed and every text final. Painting and exports read
// only this.
class Document {
  public:
    QString title;
    QVector<Page> pages;
    // True when the report had rows; false for a blank report (or no page at all).
    bool hasData = false;
    // Problems that did not stop the layout: a field name no pipeline has, a handler name not bound.
    QStringList warnings;

    int pageCount() const { return static_cast<int>(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }

    struct Match {
        int page = -1;
        int item = -1;
    };
    // Text items containing text, in page order then item order.
    QVector<Match> find(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // Every text of a page (all pages with -1), in placing order.
    QStringList texts(int page = -1) const;
};

// The text of a page variable for a page (used when the pages are final).
QString systemVariableText(SystemVariable variable, const QString& format, int pageNumber, int pageCount);

}  // namespace karvo::report
