#pragma once

#include <functional>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "desktop/views/gui/ViewQtText.h"

// What the file list does with the events of its presentations; each hook may be empty.
struct CItemViewHooks {
    // A right button press, after the view handled it (it selects the row under the pointer).
    std::function<void(const QPoint& globalPos)> m_rightPress;
    // The Menu key or Shift+F10.
    std::function<void()> m_menuKey;
    std::function<void()> m_deleteKey;
    // Enter or Return on the current row (-1 when there is none), Alt+Enter, and Backspace.
    std::function<void(int row)> m_enterKey;
    std::function<void()> m_altEnterKey;
    std::function<void()> m_backspaceKey;
    // Escape, and a printable character typed; each returns whether it took the key.
    std::function<bool()> m_escapeKey;
    std::function<bool(const QString& text)> m_typed;
    std::function<void()> m_startDrag;
    // Returns whether the drag, from a source that offers these actions, is accepted and sets
    // the effect to show.
    std::function<bool(const QMimeData&, Qt::DropActions, Qt::DropAction&)> m_dragOver;
    // The outcome of the drop, for the drag's source (FinishDrop).
    std::function<Qt::DropAction(const QMimeData&, Qt::DropActions)> m_drop;
};

// A Qt item view whose mouse, key and drag events go to the file list's hooks, so that the
// list and the details presentation behave alike.
template <class TBase>
class CHookedItemView : public TBase {
public:
    explicit CHookedItemView(const CItemViewHooks& hooks) : m_hooks(hooks) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        TBase::mousePressEvent(event);
        if (event->button() == Qt::RightButton && m_hooks.m_rightPress) {
            m_hooks.m_rightPress(event->globalPosition().toPoint());
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (IsContextMenuKey(*event) && m_hooks.m_menuKey) {
            m_hooks.m_menuKey();
            return;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (event->modifiers() & Qt::AltModifier) && m_hooks.m_altEnterKey) {
            m_hooks.m_altEnterKey();
            return;
        }
        if (enter && m_hooks.m_enterKey) {
            const QModelIndex current = this->currentIndex();
            m_hooks.m_enterKey(current.isValid() ? current.row() : -1);
            return;
        }
        if (key == Qt::Key_Backspace && m_hooks.m_backspaceKey) {
            m_hooks.m_backspaceKey();
            return;
        }
        if (key == Qt::Key_Escape && m_hooks.m_escapeKey && m_hooks.m_escapeKey()) {
            return;
        }
        if (IsTypedText(*event) && m_hooks.m_typed && m_hooks.m_typed(event->text())) {
            return;
        }
        TBase::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        // The Delete key of the editing block; the keypad's Del carries the keypad modifier.
        if (event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::KeypadModifier) &&
            m_hooks.m_deleteKey) {
            m_hooks.m_deleteKey();
        }
        TBase::keyReleaseEvent(event);
    }
    // The Menu key's press opened the menu already; the event the window system makes of it
    // goes no further.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (event->reason() == QContextMenuEvent::Keyboard) {
            event->accept();
            return;
        }
        TBase::contextMenuEvent(event);
    }
    void startDrag(Qt::DropActions) override {
        if (m_hooks.m_startDrag) {
            m_hooks.m_startDrag();
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override { DragOver(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { DragOver(event); }
    void dropEvent(QDropEvent* event) override {
        FinishDrop(*event, m_hooks.m_drop
                               ? m_hooks.m_drop(*event->mimeData(), event->possibleActions())
                               : Qt::IgnoreAction);
    }

private:
    void DragOver(QDragMoveEvent* event) {
        Qt::DropAction action = Qt::IgnoreAction;
        if (m_hooks.m_dragOver &&
            m_hooks.m_dragOver(*event->mimeData(), event->possibleActions(), action)) {
            event->setDropAction(action);
            event->accept();
        } else {
            event->ignore();
        }
    }

    const CItemViewHooks& m_hooks;
};
