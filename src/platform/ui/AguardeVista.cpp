/*
 * Shows a small frameless tool window with an icon, a caption and a thin progress bar. Every
 * instance joins a static list of QPointers, so hideAll() and anyVisible() act on every live box.
 * While shown, a box filters events for the whole application and hides itself as soon as another
 * window appears.
 */
#include "platform/ui/AguardeVista.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::ui {

namespace {

// A QPointer becomes null when its box is destroyed. The destructor removes its own entry and any
// null ones.
QList<QPointer<TfrmAguardeVista>>& boxes() {
    static QList<QPointer<TfrmAguardeVista>> list;
    return list;
}

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_caption(new QLabel(QStringLiteral("Aguarde..."), this)),
      m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FrmAguardeVista"));
    setFixedSize(187, 45);
    // About 86 % opaque (220 of 255).
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
    QFont f = m_caption->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_caption->setFont(f);

    m_progress->setObjectName(QStringLiteral("PROGRESS"));
    m_progress->setFixedHeight(2);
    m_progress->setTextVisible(false);
    // A maximum of 1 hides the bar (see updateGauge), so the bar appears only after setMaximum
    // gives another value, such as 10.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: #d8d8d8; } QProgressBar::chunk { background: #20a020; }"));

    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(m_caption, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(m_progress);
    updateGauge();
    boxes().append(this);
}

TfrmAguardeVista::~TfrmAguardeVista() {
    boxes().removeAll(this);
    boxes().removeAll(nullptr);
}

void TfrmAguardeVista::hideAll() {
    // The loop runs over a copy, so changes to the list while boxes hide do not affect it.
    for (const QPointer<TfrmAguardeVista>& box : QList<QPointer<TfrmAguardeVista>>(boxes()))
        if (box && box->isVisible())
            box->hide();
}

bool TfrmAguardeVista::anyVisible() {
    for (const QPointer<TfrmAguardeVista>& box : boxes())
        if (box && box->isVisible())
            return true;
    return false;
}

void TfrmAguardeVista::setMaximum(int maximum) {
    m_progress->setMaximum(maximum);
    updateGauge();
}

void TfrmAguardeVista::setProgress(int value) {
    m_progress->setValue(value);
}

void TfrmAguardeVista::stepIt() {
    // The value stops at the maximum: at 10 of 10, a further step stays at 10.
    m_progress->setValue(qMin(m_progress->value() + 1, m_progress->maximum()));
}

void TfrmAguardeVista::updateGauge() {
    m_progress->setVisible(m_progress->maximum() != 1);
}

void TfrmAguardeVista::showEvent(QShowEvent* event) {
    // The caption is reset and the box centred on the primary screen each time it is shown.
    m_caption->setText(QStringLiteral("Aguarde..."));
    updateGauge();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
    // Any other window that opens meanwhile (Qt's own dialogs too) needs the user: the box goes.
    qApp->installEventFilter(this);
}

void TfrmAguardeVista::hideEvent(QHideEvent* event) {
    // A hidden box stops watching the application's events.
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool TfrmAguardeVista::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        // Tool tips and drop-down lists are not windows that need the user.
        if (widget->isWindow() && !qobject_cast<TfrmAguardeVista*>(widget) && type != Qt::ToolTip &&
            type != Qt::Popup)
            hide();
    }
    // The event is passed on, never consumed, so the other window still shows.
    return QWidget::eventFilter(watched, event);
}

}  // namespace karvo::ui
