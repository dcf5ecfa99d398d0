#pragma once

#include <QList>
#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace karvo::ui {
class GroupBar;
}

namespace karvo::shell::ui {

// The buttons of the main menu: four groups, each button a caption and an object name (its click
// handler's name without "Click").
struct MainMenuButton {
    int group;  // index into mainMenuGroups()
    QString caption;
    QString objectName;
};

const QList<QString>& mainMenuGroups();  // "KARVO", "Configurações", "Cadastros", "Relatórios"
const QList<MainMenuButton>& mainMenuButtons();

// The text shown by a button whose window is not part of this version yet.
QString notAvailableText();

// Fills the group bar with the groups and buttons (groups collapsed). Every button shows the
// "not available" box until its window is connected.
void buildMainMenu(karvo::ui::GroupBar* bar, QWidget* messageParent);

// Connects the button of that object name to its action, in place of the "not available" box. An
// exception the action lets escape goes to the application-wide handler (errorParent owns its box).
// False when the bar has no such button.
bool setMainMenuAction(karvo::ui::GroupBar* bar, const QString& objectName, std::function<void()> action,
                       QWidget* errorParent);

}  // namespace karvo::shell::ui
