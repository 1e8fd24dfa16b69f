#pragma once

#include <string>

// Shows a plug-in's own message box: a Qt box over the active window when the plug-in runs in a
// Qt program, else the platform's message box service (a terminal, or standard error with
// ORVANE_NONINTERACTIVE=1). The module links its own copy of the platform layer, so the
// desktop program's message box backend does not reach it.
void ShowPluginMessage(const std::string& text);
