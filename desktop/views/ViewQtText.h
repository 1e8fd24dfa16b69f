#pragma once

#include <vector>

#include <Qt>

#include "desktop/views/CDropRules.h"
#include "desktop/views/CMenuItem.h"

class QMenu;

// Small translations between the views' plain rules and Qt.

// Adds the items to the menu; each action carries its command id as its data.
void AddMenuItems(QMenu& menu, const std::vector<CMenuItem>& items);
// The drag cursor's action for an effect of the drop rules.
Qt::DropAction ToDropAction(DropEffect effect);
