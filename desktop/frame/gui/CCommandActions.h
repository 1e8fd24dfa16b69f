#pragma once

#include <map>
#include <vector>

#include <QObject>
#include <QString>

#include "desktop/frame/CMenuModel.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The Qt actions of the main window's commands, made from the menu model. One command may have
// several actions (a menu item and a toolbar button); they share enabling and marks. Every
// action reports its command id through Triggered.
class CCommandActions : public QObject {
    Q_OBJECT

public:
    explicit CCommandActions(QWidget* owner);

    // Adds the model's pop-ups to the menu bar; each run of radio items becomes one group.
    void BuildMenuBar(QMenuBar& bar, const std::vector<SMenuItem>& popups);
    void BuildMenu(QMenu& menu, const std::vector<SMenuItem>& items);
    // A further action for the command, such as a toolbar button with its own text.
    QAction* AddAction(int id, const QString& text);

    // Every action of the command; none for an id without actions.
    std::vector<QAction*> Actions(int id) const;
    // The command's menu item (its first action), or none.
    QAction* MenuAction(int id) const;
    // The ids of all commands, in ascending order.
    std::vector<int> Ids() const;

    // Gives the commands' menu items their keys; the toolbar buttons of a command share the
    // item's enabling but not its key, which would then be ambiguous.
    void SetShortcuts(const std::vector<SMenuShortcut>& shortcuts);

    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SetVisible(int id, bool visible);

signals:
    void Triggered(int id);

private:
    QAction* MakeAction(int id, const QString& text, QObject* parent);

    QWidget* m_owner;
    std::multimap<int, QAction*> m_actions;
};
