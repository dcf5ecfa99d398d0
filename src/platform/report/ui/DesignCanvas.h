#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace karvo::report {

class Band;
class Element;
class LayoutDesigner;

// The Portuguese name of a band (with its group's), and what an element shows on the canvas.
QString bandCaption(const Band& band);
QString elementCaption(const Element& element);

// The drawing surface of the designer: rulers in millimetres along the top and the left (the left one
// counts from each band's top), the grid, and the bands one under the other with their elements.
class DesignCanvas final : public QWidget {
    Q_OBJECT
  public:
    explicit DesignCanvas(LayoutDesigner* designer);

    double pxPerMm() const { return m_pxPerMm; }
    // Recomputes the bands' places and the size after a change of the layout.
    void relayout();
    // Where an element lies on the canvas, in pixels (for tests that click it).
    QRect elementArea(const Element& element) const;
    // The band's body (below its caption), in pixels; an empty rectangle for a band not shown.
    QRect bandArea(const Band& band) const;

    static constexpr int kRuler = 20;    // pixels of each ruler
    static constexpr int kCaption = 16;  // pixels of a band's name strip

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber };

    void paintRulers(QPainter& p) const;
    void paintElement(QPainter& p, const Element& e, const QRect& r) const;
    int bandTop(const Band* band) const;

    LayoutDesigner* m_designer;
    double m_pxPerMm = 96 / 25.4 * 1.25;
    std::vector<std::pair<Band*, int>> m_bandTop;  // band and the pixel row of its body's top
    Drag m_drag = Drag::None;
    QPoint m_start;
    QPoint m_now;
    Band* m_dragBand = nullptr;
    double m_startHeight = 0;
    QHash<Element*, QRectF> m_startRects;
    Element* m_grabbed = nullptr;
};

}  // namespace karvo::report
