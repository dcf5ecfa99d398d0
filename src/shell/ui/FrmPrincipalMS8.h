#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace karvo::ui {
class GroupBar;
class MarqueeLabel;
}  // namespace karvo::ui

namespace karvo::shell {
class TDM;
}

namespace karvo::shell::ui {

// The main window: the frame in which every other window opens. A banner with the exercise year and
// "Sair", the main menu's four groups of buttons on the left, one maximised child window at a time in
// the middle and the status bar at the bottom. Its first show opens the database connection and
// applies the two start-up gates (FormShow).
class TFrmPrincipalMS8_Karvo : public QMainWindow {
    Q_OBJECT
  public:
    explicit TFrmPrincipalMS8_Karvo(TDM& dm, QWidget* parent = nullptr);
    ~TFrmPrincipalMS8_Karvo() override;

    TDM& dm() const { return m_dm; }

    // ---- windows inside the main window
    // Opens window as the single maximised child: a visible child is closed and freed first; the
    // new one frees itself when closed. Takes ownership.
    void openChild(QWidget* window);
    // The annex chooser's variant: a visible child is closed (it frees itself), then window opens.
    void openChildKeepingActive(QWidget* window);
    // The active child window (the widget given to openChild), or null.
    QWidget* activeChild() const;
    // Shows dialog modally with the main window as owner and frees it when it returns.
    int showModal(QDialog* dialog);

    // ---- the main menu
    // Connects the menu button of that object name ("BtnGerar", "btnEnvio", ...) to its action; a
    // button left unconnected says its window is not available. False when there is no such button.
    bool setButtonAction(const QString& objectName, std::function<void()> action);

    // ---- the events of the original window
    void FormShow();           // first show: connection, status panes, gates (runs once)
    void SpeedButton5Click();  // "Sair"
    // Whether a start-up gate closed the window.
    bool closedByGate() const { return m_closedByGate; }

    // The exercise year read from the client record at first show.
    QString AnoATU;

    // Parts that tests and the main menu reach.
    karvo::ui::GroupBar* RzGroupBar1() const { return m_groupBar; }
    QLabel* Exerc() const { return m_exerc; }
    QLabel* Vrs() const { return m_vrs; }
    QLabel* SCliente() const { return m_cliente; }
    QLabel* RzClockStatus1() const { return m_date; }
    QLabel* RzClockStatus2() const { return m_time; }
    karvo::ui::MarqueeLabel* RzMarqueeStatus1() const { return m_marquee; }
    QLabel* LabANO1() const { return m_ano1; }
    QLabel* LabANO2() const { return m_ano2; }
    QToolButton* SpeedButton5() const { return m_sair; }
    QMdiArea* mdiArea() const { return m_mdi; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    QWidget* buildBanner();
    QWidget* buildLeftPanel();
    void buildStatusBar();
    void tickClocks();
    void closeActiveChild(bool free);

    TDM& m_dm;
    bool m_shown = false;
    bool m_closedByGate = false;
    QTimer m_clock;
    QPointer<QMdiSubWindow> m_child;

    karvo::ui::GroupBar* m_groupBar = nullptr;
    QMdiArea* m_mdi = nullptr;
    karvo::ui::MarqueeLabel* m_marquee = nullptr;
    QLabel* m_exerc = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_vrs = nullptr;
    QLabel* m_cliente = nullptr;
    QLabel* m_ano1 = nullptr;
    QLabel* m_ano2 = nullptr;
    QToolButton* m_sair = nullptr;
};

}  // namespace karvo::shell::ui
