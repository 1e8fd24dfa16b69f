#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "desktop/views/CMenuItem.h"

class QMenu;

// Small translations between the views' plain rules and Qt.
QByteArray ToByteArray(const std::string& bytes);
std::string ToStdString(const QByteArray& bytes);
// Adds the items to the menu; each action carries its command id as its data.
void AddMenuItems(QMenu& menu, const std::vector<CMenuItem>& items);
