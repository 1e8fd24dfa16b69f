#pragma once

#include <vector>

#include <Qt>

#include "desktop/views/CDropRules.h"
#include "desktop/views/CMenuItem.h"

class QAbstractItemView;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QPoint;

// Small translations between the views' plain rules and Qt.

// Tells the drag's source the outcome of a drop: IgnoreAction refuses it, so that a source
// never takes a refused drop for a move and deletes what it offered.
void FinishDrop(QDropEvent& event, Qt::DropAction outcome);
// Adds the items to the menu; each action carries its command id as its data.
void AddMenuItems(QMenu& menu, const std::vector<CMenuItem>& items);
// The drag cursor's action for an effect of the drop rules.
Qt::DropAction ToDropAction(DropEffect effect);
// The Menu key or Shift+F10: the keyboard's way to a context menu.
bool IsContextMenuKey(const QKeyEvent& event);
// A key that types a printable character (Shift aside, no modifier): find by typing takes it.
bool IsTypedText(const QKeyEvent& event);
// Where a context menu opened from the keyboard stands, in screen coordinates: on the item, as
// a click on it would, or at the view's top left when the item is not in sight.
QPoint MenuPointAt(const QAbstractItemView& view, const QModelIndex& index);
