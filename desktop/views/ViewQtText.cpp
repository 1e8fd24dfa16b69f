#include "desktop/views/ViewQtText.h"

#include <QMenu>

void AddMenuItems(QMenu& menu, const std::vector<CMenuItem>& items) {
    for (const CMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.m_strText));
        action->setData(item.m_nId);
        action->setEnabled(item.m_bEnabled);
    }
}

Qt::DropAction ToDropAction(DropEffect effect) {
    switch (effect) {
    case DropEffect::kCopy:
        return Qt::CopyAction;
    case DropEffect::kMove:
        return Qt::MoveAction;
    default:
        return Qt::IgnoreAction;
    }
}
