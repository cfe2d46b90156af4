#pragma once
// The main window's commands: one QAction per menu item or tool button, the
// main menu and the three tool-bar rows, built from one table so that the
// captions, shortcuts and the layout stay in one place.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// One command of the main window as the table describes it.
struct MainCommandDef {
    const char *name;      // the item or button name (objectName of the action)
    const char *caption;   // menu caption or button text
    const char *shortcut;  // portable key sequence text, or empty
    const char *icon;      // icon file under :/icons/ without ".svg", or empty
    const char *hint;      // tool tip, or empty for the caption
    bool checkable = false;
};

// A menu of the main menu: its caption and item names in order; "-" is a
// separator, ">Name" opens a submenu that the window fills.
struct MainMenuDef {
    const char *name;
    const char *caption;
    std::vector<const char *> items;
};

const std::vector<MainCommandDef> &MainCommandTable();
const std::vector<MainMenuDef> &MainMenuTable();
// The tool-bar rows: item names, "-" for a separator. A button named after a
// menu item shares that item's action.
const std::vector<std::vector<const char *>> &MainToolBarRows();
// Tool-bar button name to the menu item whose action it shares.
const QHash<QString, QString> &ToolButtonAliases();

class MainActions {
public:
    // Builds every action (parented to the window), the menu bar and the tool bars.
    explicit MainActions(QMainWindow *window);

    // The action of an item or button name (aliases resolved); null when unknown.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QToolButton *button(const QString &name) const;
    QList<QToolBar *> toolBars() const { return m_toolBars; }
    QList<QAction *> allActions() const { return m_actions.values(); }

    // Commands whose window is not built yet stay disabled whatever the
    // window's state asks for.
    void setUnavailable(const QStringList &names);
    // For a command whose window has arrived: its state follows setEnabled again.
    void setAvailable(const QStringList &names);
    bool isAvailable(const QString &name) const;
    // Enables or disables a command unless it is unavailable.
    void setEnabled(const QString &name, bool on);
    void setEnabled(const QStringList &names, bool on);
    void setChecked(const QString &name, bool on);

private:
    QAction *makeAction(QWidget *parent, const MainCommandDef &def);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolButton *> m_buttons;
    QSet<QString> m_unavailable;
    QList<QToolBar *> m_toolBars;
};
