#pragma once

#include <QDialog>
#include <memory>

namespace karvo::shell::ui {

// The dark translucent backdrop behind a modal window: covers the screen's work area and shows its
// window modally from a one-shot timer once it is itself shown (100 ms at nesting levels 1 to 3,
// 50 ms at levels 4 and 5).
class TFrmFundo : public QDialog {
    Q_OBJECT
  public:
    TFrmFundo(int level, QDialog* form);
    int level() const { return m_level; }
    // Whether the window was freed because it ended with result 0.
    bool formFreed() const { return m_formFreed; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void showForm();

    int m_level;
    QDialog* m_form;
    bool m_started = false;
    bool m_formFreed = false;
};

// The nesting levels of backdrops.
inline constexpr int kBackdropLevels = 5;

// FormBackShowModal: shows frm modally in front of a backdrop, at the first free nesting level of
// five; returns frm's modal result, or 0 without showing anything when all five are in use. A
// result of 0 frees frm (frm is then reset); otherwise the caller keeps it.
int FormBackShowModal(std::unique_ptr<QDialog>& frm);

// The number of backdrop levels in use.
int backdropLevelsInUse();

}  // namespace karvo::shell::ui
