#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/install/CFileInstaller.h"

class QMimeData;
class IInstallDialogs;
class IViewHost;

// The installer of one view command or drop: the current user's session with the process-wide
// converter registry.
std::unique_ptr<CFileInstaller> MakeViewInstaller(IViewHost& host, IInstallDialogs& dialogs);

// The paths of the shell's file list (text/uri-list) in the order it lists them. A URL that
// names no local file is kept as its text, so that the installer refuses it by name.
std::vector<std::string> DroppedPaths(const QMimeData& data);
