#pragma once

#include <QTimer>
#include <QWidget>

namespace karvo::ui {

// A line of text that scrolls from right to left, one pixel per step.
class MarqueeLabel : public QWidget {
    Q_OBJECT
  public:
    explicit MarqueeLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Milliseconds between two steps.
    void setScrollDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    int scrollDelay() const { return m_timer.interval(); }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void step();

    QString m_text;
    QTimer m_timer;
    int m_offset = 0;
};

}  // namespace karvo::ui
