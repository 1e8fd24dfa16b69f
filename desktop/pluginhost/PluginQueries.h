#pragma once

#include <functional>

#include "desktop/pluginhost/PluginVerdict.h"
#include "platform/processes/CDynamicLibrary.h"

// Asks a loaded converter plug-in what it is, as the plug-in host does in its own process:
// resolves the eight entry points of the interface, then calls OV_GetModuleInfo,
// OV_IsExpInstallSupported, OV_GetExtensions, OV_GetVendorPurchaseMessage and
// OV_IsModuleInstalled in that order, telling `entering` the name of each entry point before it
// is called (so that a crash or a hang can be put down to it). Nothing more is asked once an
// answer is out of bounds. The verdict is Usable, NoEntryPoint or OutOfRange.
SPluginVerdict QueryPlugin(CDynamicLibrary& library,
                           const std::function<void(const char* entryPoint)>& entering);
