#pragma once

#include "platform/report/Document.h"

#include <QRect>
#include <QVector>
#include <QWidget>

namespace karvo::report {

// Paints laid-out pages, one under the other (continuous) or one at a time, at a given scale.
class PageView final : public QWidget {
    Q_OBJECT
  public:
    explicit PageView(const Document* document, QWidget* parent = nullptr);

    void setPxPerMm(double pxPerMm);
    double pxPerMm() const { return m_pxPerMm; }
    void setContinuous(bool continuous);
    bool continuous() const { return m_continuous; }
    // The page shown when not continuous (0-based).
    void setSinglePage(int index);
    int singlePage() const { return m_single; }

    // Where a page lies in this widget (empty when not shown).
    QRect pageRect(int index) const;
    // The page under a point of this widget (the nearest one), -1 with no page.
    int pageAt(const QPoint& point) const;
    // Marks an area of a page (millimetres); page -1 clears the mark.
    void setHighlight(int page, const QRectF& areaMm);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void relayout();

    const Document* m_doc;
    double m_pxPerMm = 96 / 25.4;
    bool m_continuous = true;
    int m_single = 0;
    QVector<QRect> m_rects;
    QSize m_size;
    int m_highlightPage = -1;
    QRectF m_highlight;
};

}  // namespace karvo::report
