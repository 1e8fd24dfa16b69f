/*
 * Turns the menu model into Qt actions and keeps them findable by command id. Building a menu or
 * adding a toolbar button goes through MakeAction, which files the action in a multimap and
 * forwards its trigger as Triggered(id). The setters then reach a command's menu item and its
 * buttons alike through Actions. The map holds bare pointers and drops none, so an action has to
 * last as long as this object is in use.
 */
#include "desktop/frame/gui/CCommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "desktop/frame/CCommandTable.h"
#include "desktop/users/gui/QtText.h"

CCommandActions::CCommandActions(QWidget* owner) : QObject(owner), m_owner(owner) {}

void CCommandActions::BuildMenuBar(QMenuBar& bar, const std::vector<SMenuItem>& popups) {
    for (const SMenuItem& popup : popups) {
        BuildMenu(*bar.addMenu(TextFromBytes(popup.strText)), popup.children);
    }
}

void CCommandActions::BuildMenu(QMenu& menu, const std::vector<SMenuItem>& items) {
    // The group that the current run of radio items shares; null between runs.
    QActionGroup* radioGroup = nullptr;
    for (const SMenuItem& item : items) {
        if (item.eKind == EMenuItemKind::Separator) {
            menu.addSeparator();
        } else if (item.eKind == EMenuItemKind::Popup) {
            BuildMenu(*menu.addMenu(TextFromBytes(item.strText)), item.children);
        } else {
            QAction* action = MakeAction(item.nId, TextFromBytes(item.strText), &menu);
            // Items of other kinds than a plain command can bear a mark.
            action->setCheckable(item.eKind != EMenuItemKind::Command);
            if (item.eKind == EMenuItemKind::Radio) {
                if (radioGroup == nullptr) {
                    radioGroup = new QActionGroup(&menu);
                }
                radioGroup->addAction(action);
            }
            menu.addAction(action);
        }
        // An item of another kind ends the run: in radio, radio, separator, radio the first two
        // exclude each other and the last starts a group of its own.
        if (item.eKind != EMenuItemKind::Radio) {
            radioGroup = nullptr;
        }
    }
}

QAction* CCommandActions::AddAction(int id, const QString& text) {
    return MakeAction(id, text, m_owner);
}

QAction* CCommandActions::MakeAction(int id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(TextFromBytes(CCommandTable::StatusText(id)));
    action->setToolTip(TextFromBytes(CCommandTable::ToolTip(id)));
    action->setData(id);
    // Qt emits triggered for a user's choice but not for setChecked, so SetChecked can set marks
    // without running the command again.
    connect(action, &QAction::triggered, this, [this, id] { emit Triggered(id); });
    m_actions.emplace(id, action);
    return action;
}

// Equal ids keep their order of insertion, so a menu item comes before its toolbar button if the
// menus were built first.
std::vector<QAction*> CCommandActions::Actions(int id) const {
    std::vector<QAction*> actions;
    const auto [first, last] = m_actions.equal_range(id);
    for (auto it = first; it != last; ++it) {
        actions.push_back(it->second);
    }
    return actions;
}

QAction* CCommandActions::MenuAction(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

std::vector<int> CCommandActions::Ids() const {
    std::vector<int> ids;
    for (const auto& [id, action] : m_actions) {
        // The map is sorted by id, so a command's further actions follow one another and comparing
        // with the last id taken is enough.
        if (ids.empty() || ids.back() != id) {
            ids.push_back(id);
        }
    }
    return ids;
}

void CCommandActions::SetShortcuts(const std::vector<SMenuShortcut>& shortcuts) {
    for (const SMenuShortcut& shortcut : shortcuts) {
        QAction* action = MenuAction(shortcut.nId);
        // A key whose command has no action is passed over.
        if (action == nullptr) {
            continue;
        }
        action->setShortcut(QKeySequence::fromString(QString::fromStdString(shortcut.strKeys),
                                                     QKeySequence::PortableText));
        // A pane key stays the pane's: bound to the menu widget, the action takes it only while
        // its menu is open.
        action->setShortcutContext(shortcut.bPaneKey ? Qt::WidgetShortcut : Qt::WindowShortcut);
    }
}

void CCommandActions::SetEnabled(int id, bool enabled) {
    for (QAction* action : Actions(id)) {
        action->setEnabled(enabled);
    }
}

void CCommandActions::SetChecked(int id, bool checked) {
    for (QAction* action : Actions(id)) {
        action->setChecked(checked);
    }
}

// An id without actions counts as unchecked.
bool CCommandActions::IsChecked(int id) const {
    const QAction* action = MenuAction(id);
    return action != nullptr && action->isChecked();
}

void CCommandActions::SetVisible(int id, bool visible) {
    for (QAction* action : Actions(id)) {
        action->setVisible(visible);
    }
}
