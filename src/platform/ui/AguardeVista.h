#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace karvo::ui {

// The wait box: a small borderless box centred on the screen with "Aguarde..." and a thin progress
// gauge. The caller creates it, shows it, sets the gauge's maximum and advances it, lets it repaint
// (QCoreApplication::processEvents) and deletes it. The gauge shows only while its maximum is not 1.
//
// It shows only while work runs: every message box, file dialog and report preview hides the boxes
// first (hideAll), and so does any other window that opens while one is up, so it never covers
// what the user has to read or answer. It does not stay on top of other programs.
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

    // Hides every wait box that is up (they stay hidden until shown again).
    static void hideAll();
    // Whether a wait box is visible.
    static bool anyVisible();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  public:
    ~TfrmAguardeVista() override;

  private:
    void updateGauge();

    QLabel* m_caption;
    QProgressBar* m_progress;
};

}  // namespace karvo::ui
