#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace karvo::ui {

// The wait box: a small borderless box centred on the screen with "Aguarde..." and a thin progress
// gauge. The caller creates it, shows it, sets the gauge's maximum and advances it, lets it repaint
// (QCoreApplication::processEvents) and deletes it. The gauge shows only while its maximum is not 1.
class TfrmAguardeVista : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    QLabel* caption() const { return m_caption; }
    QProgressBar* PROGRESS() const { return m_progress; }
    // Sets the gauge's maximum and shows or hides it accordingly.
    void setMaximum(int maximum);
    void setProgress(int value);
    void stepIt();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void updateGauge();

    QLabel* m_caption;
    QProgressBar* m_progress;
};

}  // namespace karvo::ui
