#pragma once

#include "plugins/common/CExtensionTable.h"

// What the Documents To Go plug-in and its converter program agree on.
namespace DocsToGo {
// The plug-in's registry name: its key under Software\Orvane\Converters.
inline constexpr const char* kRegistryName = "DocsToGo";
// The converter program's file name, and the class of its top-level window.
inline constexpr const char* kProgramName = "DocsToGo.exe";
inline constexpr const char* kWindowClass = "DocsToGo";
// The value of the plug-in's key that holds the converter program's full path.
inline constexpr const char* kPathValue = "DocsToGoPath";
// The environment variable with which the plug-in tells each start of the converter program the
// HotSync user of the install: the program converts for that user, whoever is current.
inline constexpr const char* kUserVariable = "ORVANE_HOTSYNC_USER";
// The folder, beside the plug-in's library, where the converter program is installed.
inline constexpr const char* kInstallFolderName = "Documents To Go";

// The five file kinds, with the codes of the handheld documents made from them.
const CExtensionTable& Extensions();
} // namespace DocsToGo
