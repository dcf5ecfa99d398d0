#pragma once

#include "platform/report/PrintContext.h"
#include "platform/report/Style.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

namespace karvo::report {

class Band;

enum class ElementType { Label, Field, Expression, Calc, System, Box, Line, Picture, Subreport };

// A component of a band. Geometry is in millimetres from the band's top-left corner, which lies on the
// left margin (or on the left edge of the sub-report the band belongs to).
//
// The model holds no painting: the engine turns elements into positioned page items.
class Element {
  public:
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    virtual ElementType type() const = 0;
    bool isText() const;

    QString name;
    QRectF rect;
    bool visible = true;
    // Moves down by the growth of the stretching elements that end above its top (so a row under a
    // wrapped memo stays under it).
    bool floating = true;
    StretchMode stretch = StretchMode::None;
    // Print handler: the one set in code wins; otherwise the report's handler of this name, if any.
    QString onPrintName;
    ElementHandler onPrint;

    Band* band() const { return m_band; }

  protected:
    Element() = default;

  private:
    friend class Band;
    Band* m_band = nullptr;
};

// Common part of the elements that print a text.
class TextElement : public Element {
  public:
    FontSpec font;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Border border;
    double paddingMm = 0.0;
    WrapMode wrap = WrapMode::None;
    // Grows (and makes its band grow) to show every line of the text.
    bool autoStretch = false;
    // Display format (see formatValue): a number mask or a Qt date format.
    QString format;
    bool blankWhenZero = false;
};

// A fixed caption (its handler may still change it).
class Label final : public TextElement {
  public:
    ElementType type() const override { return ElementType::Label; }
    QString text;
};

// A field of the band's pipeline, or of another bound pipeline (its current row).
class DataField final : public TextElement {
  public:
    ElementType type() const override { return ElementType::Field; }
    QString field;
    QString pipeline;  // empty: the pipeline of the report the band belongs to
};

// A value computed by its print handler for every print (the handler sets ElementEvent::value).
class Expression final : public TextElement {
  public:
    ElementType type() const override { return ElementType::Expression; }
};

enum class SystemVariable { None, PageNumber, PageCount, PageOfPages, PrintDate, PrintTime, PrintDateTime };

// Page number, page count, "Página N de M", print date and time.
//
// format: for PageNumber and PageCount a number mask ("00", "Pag #00"); for PageOfPages a template
// where {N} and {M} stand for the page and the count, optionally with a mask ({N:00}), default
// "Página {N} de {M}"; for the dates a Qt date format (defaults dd/MM/yyyy, HH:mm:ss).
class SystemField final : public TextElement {
  public:
    ElementType type() const override { return ElementType::System; }
    SystemVariable variable = SystemVariable::PageNumber;
};

// A rectangle: filled, bordered, or both. Boxes that come first in a band print behind the rest.
class Box final : public Element {
  public:
    Box() { border.sides = Border::All; }
    ElementType type() const override { return ElementType::Box; }
    QColor fill;  // invalid: no fill
    Border border;
};

enum class LineSide { Top, Bottom, Left, Right };
enum class LineStyle { Solid, Dash, Dot };

// A rule along one side of its rectangle.
class Line final : public Element {
  public:
    ElementType type() const override { return ElementType::Line; }
    LineSide side = LineSide::Top;
    double widthPt = 0.5;
    QColor color = Qt::black;
    LineStyle style = LineStyle::Solid;
};

// An image: fixed (kept in the layout) or from a field holding image bytes.
class Picture final : public Element {
  public:
    ElementType type() const override { return ElementType::Picture; }
    QImage image;
    QString field;
    QString pipeline;
    bool keepAspect = true;
};

}  // namespace karvo::report
