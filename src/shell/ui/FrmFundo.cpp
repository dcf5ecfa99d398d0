/*
 * Shows a dialog modally in front of a dark, translucent backdrop that covers the screen's work
 * area, with up to five backdrops nested at once. FormBackShowModal takes the first free slot of a
 * shared five-slot table, creates a backdrop for that level and runs it modally. The backdrop's
 * first show starts a one-shot timer, and the timer runs the dialog's own modal loop. The dialog's
 * result ends the backdrop, and a result of 0 deletes the dialog. Slots hold QPointers, so a
 * destroyed backdrop reads as a free slot.
 */
#include "shell/ui/FrmFundo.h"

#include "platform/ui/WidgetTags.h"
#include "shell/ui/uAppException.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <array>

namespace karvo::shell::ui {

namespace {

std::array<QPointer<TFrmFundo>, kBackdropLevels>& levels() {
    static std::array<QPointer<TFrmFundo>, kBackdropLevels> instances;
    return instances;
}

}  // namespace

TFrmFundo::TFrmFundo(int level, QDialog* form)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Dialog), m_level(level), m_form(form) {
    // Level 1 is named "FrmFundo"; higher levels get their number appended, for example
    // "FrmFundo3".
    setObjectName(QStringLiteral("FrmFundo%1").arg(level == 1 ? QString() : QString::number(level)));
    setWindowOpacity(200.0 / 255.0);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.isValid() ? area : screen->geometry());
    }
}

void TFrmFundo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(83, 83, 83));
}

void TFrmFundo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show, so without this flag a second show would start a second modal
    // loop of the same dialog.
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(m_level <= 3 ? 100 : 50, this, &TFrmFundo::showForm);
}

void TFrmFundo::showForm() {
    // In front of the backdrop while shown; back to its own parent afterwards, so that the backdrop
    // never deletes it.
    QWidget* const owner = m_form->parentWidget();
    const Qt::WindowFlags flags = m_form->windowFlags();
    // Window flags are passed again because setParent resets them.
    m_form->setParent(this, flags);
    int result = 0;
    try {
        result = m_form->exec();
    } catch (...) {
        m_form->setParent(owner, flags);
        done(0);
        AppException(std::current_exception());
        return;
    }
    m_form->setParent(owner, flags);
    karvo::ui::setTag(this, karvo::ui::tag(m_form));
    if (result != 0) {
        done(result);
        return;
    }
    // The flag tells FormBackShowModal to release its unique_ptr instead of deleting the dialog a
    // second time.
    delete m_form;
    m_form = nullptr;
    m_formFreed = true;
    done(0);
}

int FormBackShowModal(std::unique_ptr<QDialog>& frm) {
    if (!frm)
        return 0;
    auto& inUse = levels();
    int free = -1;
    for (int i = 0; i < kBackdropLevels; ++i) {
        if (!inUse[i]) {
            free = i;
            break;
        }
    }
    // When all five levels are taken, nothing is shown and 0 is returned.
    if (free < 0)
        return 0;
    auto backdrop = std::make_unique<TFrmFundo>(free + 1, frm.get());
    inUse[free] = backdrop.get();
    const int result = backdrop->exec();
    if (backdrop->formFreed())
        frm.release();  // already deleted by the backdrop
    backdrop.reset();
    inUse[free] = nullptr;
    return result;
}

int backdropLevelsInUse() {
    int n = 0;
    for (const auto& p : levels())
        n += p ? 1 : 0;
    return n;
}

}  // namespace karvo::shell::ui
