#include "desktop/views/gui/ViewQtText.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>

void FinishDrop(QDropEvent& event, Qt::DropAction outcome) {
    event.setDropAction(outcome);
    event.setAccepted(outcome != Qt::IgnoreAction);
}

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

bool IsContextMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool IsTypedText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event.text();
    return modifiers == Qt::NoModifier && !text.isEmpty() && text.front().isPrint();
}

QPoint MenuPointAt(const QAbstractItemView& view, const QModelIndex& index) {
    const QWidget* viewport = view.viewport();
    const QRect item =
        index.isValid() ? view.visualRect(index).intersected(viewport->rect()) : QRect();
    return viewport->mapToGlobal(item.isEmpty() ? QPoint(0, 0) : item.center());
}
