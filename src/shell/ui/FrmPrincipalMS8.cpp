/*
 * Builds the application's main window: a banner with the year caption and an exit button, a
 * scrolling group-bar menu beside an MDI area, and a status bar of fixed-width panes refreshed by
 * a 100 ms clock timer. The constructor lays out all widgets and then retitles the window from the
 * program file's modification time. The first show defers FormShow, which opens the database,
 * fills the year and client panes and runs the start-up gates, closing the window if any gate
 * fails. At most one MDI child is tracked in m_child, and each opening replaces it. Modal dialogs
 * passed to showModal are owned and deleted here.
 */
#include "shell/ui/FrmPrincipalMS8.h"

#include "platform/ui/GroupBar.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ConnectionSettings.h"
#include "shell/FileVersion.h"
#include "shell/ProgramFolder.h"
#include "shell/ShellErrors.h"
#include "shell/StartupGates.h"
#include "shell/ui/Application.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/WindowSize.h"
#include "shell/ui/uAppException.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::shell::ui {

using karvo::ui::MessageBox;

// Order matters: the builders create the labels and panes that tickClocks and FormShow write to,
// so they must run before the timer's first tick.
TFrmPrincipalMS8_Karvo::TFrmPrincipalMS8_Karvo(TDM& dm, QWidget* parent) : QMainWindow(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPrincipalMS8_Karvo"));
    // FormCreate replaces this title only when QUILMARO.exe exists in the program folder.
    setWindowTitle(QStringLiteral("KARVO - 2014"));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBanner());
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(buildLeftPanel());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("AreaFilhas"));
    m_mdi->setBackground(QColor(96, 112, 128));
    // A stretch of 1 gives the MDI area all the width the fixed-width menu panel leaves.
    row->addWidget(m_mdi, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);
    buildStatusBar();

    connect(&m_clock, &QTimer::timeout, this, &TFrmPrincipalMS8_Karvo::tickClocks);
    m_clock.setInterval(100);
    m_clock.start();
    // An immediate tick keeps the time and date panes from staying empty for the first 100 ms.
    tickClocks();
    FormCreate();
}

TFrmPrincipalMS8_Karvo::~TFrmPrincipalMS8_Karvo() = default;

QWidget* TFrmPrincipalMS8_Karvo::buildBanner() {
    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("Panel2"));
    banner->setFixedHeight(64);
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral(
        "#Panel2 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #123c63, stop:0.6 #2f6d9e, "
        "stop:1 #9cc3e0); }"));
    auto* title = new QLabel(QStringLiteral("GALM 8.0  ·  MÓDULO TCE/MS"), banner);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18pt; font-weight: bold;"));

    // The year caption with its shadow: LabANO2 drawn behind LabANO1, a little lower and to the right.
    auto* year = new QWidget(banner);
    year->setFixedSize(150, 48);
    // Both labels always carry the same text, and FormShow sets them together so the shadow stays
    // aligned.
    m_ano2 = new QLabel(QStringLiteral("- 2014 "), year);
    m_ano2->setObjectName(QStringLiteral("LabANO2"));
    m_ano2->setStyleSheet(QStringLiteral("color: #202020; font-size: 22pt; font-weight: bold;"));
    m_ano2->move(4, 6);
    m_ano1 = new QLabel(QStringLiteral("- 2014 "), year);
    m_ano1->setObjectName(QStringLiteral("LabANO1"));
    m_ano1->setStyleSheet(QStringLiteral("color: #ffd25a; font-size: 22pt; font-weight: bold;"));
    m_ano1->move(2, 4);

    m_sair = new QToolButton(banner);
    m_sair->setObjectName(QStringLiteral("SpeedButton5"));
    m_sair->setText(QStringLiteral("Sair"));
    m_sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_sair->setIconSize(QSize(24, 24));
    m_sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_sair->setAutoRaise(true);
    m_sair->setStyleSheet(QStringLiteral("color: black; font-weight: bold;"));
    // guarded sends any exception from the click to the application-wide handler instead of
    // letting it leave the slot.
    connect(m_sair, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton5Click(); }, this); });

    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(12, 4, 8, 4);
    layout->addWidget(title);
    layout->addWidget(year);
    layout->addStretch(1);
    layout->addWidget(m_sair);
    return banner;
}

QWidget* TFrmPrincipalMS8_Karvo::buildLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PainelMenu"));
    // The bar scrolls inside the panel: an open group never makes the window taller than the screen.
    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("RolagemMenu"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupBar = new karvo::ui::GroupBar;
    m_groupBar->setObjectName(QStringLiteral("RzGroupBar1"));
    m_groupBar->setExclusive(true);
    buildMainMenu(m_groupBar, this);
    scroll->setWidget(m_groupBar);
    // At least 250 px, and wide enough for every caption (with room for the scroll bar).
    panel->setFixedWidth(
        qMax(250, m_groupBar->widestButtonWidth() + scroll->verticalScrollBar()->sizeHint().width() + 4));

    auto* maker = new QWidget(panel);
    maker->setObjectName(QStringLiteral("PainelFabricante"));
    auto* logo = new QLabel(maker);
    logo->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Equipe KARVO\nPrestação de contas municipal"), maker);
    name->setStyleSheet(QStringLiteral("color: #404040; font-size: 8pt;"));
    auto* makerLayout = new QHBoxLayout(maker);
    makerLayout->addWidget(logo);
    makerLayout->addWidget(name, 1);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(scroll, 1);
    layout->addWidget(maker);
    return panel;
}

void TFrmPrincipalMS8_Karvo::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StsMain"));
    m_marquee = new karvo::ui::MarqueeLabel(
        QStringLiteral("Tribunal de Contas do Estado do Mato Grosso Do Sul"), bar);
    m_marquee->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    m_marquee->setScrollDelay(50);
    // Every pane keeps room for its whole text: the scrolling court name, the longest long date of
    // the year, the version; only the client's name takes what is left.
    m_marquee->setMinimumWidth(m_marquee->sizeHint().width());
    auto pane = [bar](const char* name) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::StyledPanel);
        return label;
    };
    m_exerc = pane("Exerc");
    m_time = pane("RzClockStatus2");
    m_date = pane("RzClockStatus1");
    m_vrs = pane("Vrs");
    m_cliente = pane("SCliente");
    const QFontMetrics fm(m_date->font());
    // Room for the frame on both sides, plus 8 px of padding.
    const int frame = 2 * m_date->frameWidth() + 8;
    m_exerc->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000")) + frame);
    m_time->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00:00:00")) + frame);
    int longestDate = 0;
    const int year = QDate::currentDate().year();
    // Walks every day of the current year, 365 or 366 of them, because month and weekday names
    // differ in width; the widest long date sets the pane's minimum.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
        longestDate =
            qMax(longestDate, fm.horizontalAdvance(programLocale().toString(d, QLocale::LongFormat)));
    m_date->setMinimumWidth(longestDate + frame);
    m_vrs->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Vrs.") + GetBuildInfo()) + frame);
    bar->addWidget(m_marquee);
    bar->addWidget(m_exerc);
    bar->addWidget(m_time);
    bar->addWidget(m_date);
    bar->addWidget(m_vrs);
    // Only the client pane stretches, so it alone absorbs the remaining width.
    bar->addWidget(m_cliente, 1);
}

void TFrmPrincipalMS8_Karvo::tickClocks() {
    const QDateTime now = QDateTime::currentDateTime();
    // The hour has no leading zero, for example 9:05:03.
    m_time->setText(now.time().toString(QStringLiteral("H:mm:ss")));
    m_date->setText(programLocale().toString(now.date(), QLocale::LongFormat));
}

void TFrmPrincipalMS8_Karvo::FormCreate() {
    const QString quilmaro = programFolder();
    // Without the executable, the constructor's title stays as it was.
    if (!fileExistsInFolder(quilmaro, QStringLiteral("QUILMARO.exe")))
        return;
    const QDateTime modified =
        QFileInfo(fileInFolder(quilmaro, QStringLiteral("QUILMARO.exe"))).lastModified();
    setWindowTitle(QStringLiteral("GALM 8.0 - MÓDULO TCE/MS (KARVO) - Atualizado dia ") +
                   programLocale().toString(modified, QLocale::ShortFormat) + QStringLiteral(" - Versão : ") +
                   GetBuildInfo());
}

void TFrmPrincipalMS8_Karvo::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent also fires on later shows, such as a restore from minimised; only the first show
    // schedules the start-up work.
    if (!m_shown)
        // After the window is on screen, so the boxes of the start-up appear in front of it.
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFrmPrincipalMS8_Karvo::FormShow() {
    // A second check, because another show can queue a second call before the first one runs.
    if (m_shown)
        return;
    m_shown = true;

    try {
        m_dm.Open();
    } catch (const ClientLibraryMissing&) {
        // A missing client library ends the start-up here, before anything reads the database.
        AppException(std::current_exception(), this);  // its box, then the program ends
        return;
    } catch (...) {
        // Any other open failure only shows a message and goes on; a later read that fails then
        // reaches the handler through guarded.
        MessageBox::showMessage(connectionFailureText(), this);
    }

    // From here an error goes to the application-wide handler and ends the first-show work.
    guarded(
        [this] {
            const ClientRecord cliente = m_dm.Cliente();
            AnoATU = cliente.MEXER;
            // For example, MEXER "2024" gives the caption "- 2024 " to match the constructor's "-
            // 2014 " format.
            m_ano1->setText(QStringLiteral("- ") + AnoATU + u' ');
            m_ano2->setText(m_ano1->text());
            m_cliente->setText(cliente.CLNT1);
            m_exerc->setText(cliente.MEXER);
            m_vrs->setText(QStringLiteral("Vrs.") + GetBuildInfo());
            // Only groups 0, 1 and 3 are collapsed; every other group keeps its state.
            for (int g : {0, 1, 3})
                m_groupBar->setExpanded(g, false);

            // The gates: each failing one shows its message; the window closes after both ran.
            bool failed = false;
            // The script gate and all tool gates run even after a failure, so the user sees every
            // message before the window closes.
            if (const auto message = scriptGateMessage(readNroScript(m_dm), m_exerc->text())) {
                MessageBox::showMessage(*message, this);
                failed = true;
            }
            for (const QString& message : toolGateMessages(programFolder(), m_exerc->text())) {
                MessageBox::showMessage(message, this);
                failed = true;
            }
            if (failed) {
                // The flag is set before close() so that the close can be told apart as coming
                // from a gate.
                m_closedByGate = true;
                close();
            }
        },
        this);
}

void TFrmPrincipalMS8_Karvo::SpeedButton5Click() {
    // While a child is visible, Sair closes and frees that child only; the exit question comes on
    // a later press.
    if (m_child && m_child->isVisible()) {
        closeActiveChild(true);
        return;
    }
    const auto answer = MessageBox::show({QMessageBox::Question,
                                          QStringLiteral("Atenção"),
                                          QStringLiteral("Deseja Finalizar o Módulo KARVO?"),
                                          QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No,
                                          {}},
                                         this);
    if (answer == QMessageBox::Yes)
        close();
}

void TFrmPrincipalMS8_Karvo::closeActiveChild(bool free) {
    if (!m_child)
        return;
    // The QPointer turns null if the frame is destroyed while it closes, so it is never deleted
    // twice.
    QPointer<QMdiSubWindow> child = m_child;
    if (child->isVisible())
        child->close();
    // With free false, the frame is only closed and forgotten, and this code does not delete it.
    if (free && child)
        delete child;
    m_child = nullptr;
}

void TFrmPrincipalMS8_Karvo::openChild(QWidget* window) {
    closeActiveChild(true);
    // Updates stay off while the old child closes and the new one maximises, so the swap is
    // painted once.
    setUpdatesEnabled(false);
    // The window and its frame are both deleted when they close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame along; queued, because the frame may be the one
    // deleting it.
    connect(window, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    m_child = sub;
    sub->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalMS8_Karvo::openChildKeepingActive(QWidget* window) {
    // The next call's closeActiveChild(true) then finds m_child null and does nothing, so the
    // previous frame is never explicitly deleted here.
    closeActiveChild(false);
    openChild(window);
}

QWidget* TFrmPrincipalMS8_Karvo::activeChild() const {
    // Null when no child is tracked; otherwise the widget inside the frame, not the frame itself.
    return m_child ? m_child->widget() : nullptr;
}

bool TFrmPrincipalMS8_Karvo::setButtonAction(const QString& objectName, std::function<void()> action) {
    return setMainMenuAction(m_groupBar, objectName, std::move(action), this);
}

int TFrmPrincipalMS8_Karvo::showModal(QDialog* dialog) {
    // The unique_ptr deletes the dialog on return, whatever exec returns, and also when exec
    // throws.
    std::unique_ptr<QDialog> owned(dialog);
    // Qt::Dialog is added to the existing flags so the dialog stays a separate window owned by the
    // main window.
    dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    // Every control in view at opening, as far as the screen allows.
    openWhole(dialog);
    return dialog->exec();
}

}  // namespace karvo::shell::ui
