#pragma once

#include <string>

// Shows a plug-in's own message box: a Qt box over the active window when the plug-in runs on
// the GUI thread of a Qt program, else the platform's message box service (a terminal, or
// standard error with ORVANE_NONINTERACTIVE=1). The module links its own copy of the platform
// layer, so the desktop program's message box backend does not reach it.
//
// The Qt box is the module OVPluginMessageBox.so beside the plug-in (plugins/common/gui/),
// loaded only into a program that has loaded the Qt widgets already: a plug-in that shows no
// dialog of its own needs no Qt.
void ShowPluginMessage(const std::string& text);
