#include "platform/ui/AguardeVista.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::ui {

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_caption(new QLabel(QStringLiteral("Aguarde..."), this)),
      m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FrmAguardeVista"));
    setFixedSize(187, 45);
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
}

void TfrmAguardeVista::setMaximum(int maximum) {
    m_progress->setMaximum(maximum);
    updateGauge();
}

void TfrmAguardeVista::setProgress(int value) {
    m_progress->setValue(value);
}

void TfrmAguardeVista::stepIt() {
    m_progress->setValue(qMin(m_progress->value() + 1, m_progress->maximum()));
}

void TfrmAguardeVista::updateGauge() {
    m_progress->setVisible(m_progress->maximum() != 1);
}

void TfrmAguardeVista::showEvent(QShowEvent* event) {
    m_caption->setText(QStringLiteral("Aguarde..."));
    updateGauge();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}

}  // namespace karvo::ui
