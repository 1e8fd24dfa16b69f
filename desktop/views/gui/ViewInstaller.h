#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop/install/CFileInstaller.h"

class QMimeData;
class IInstallDialogs;
class IViewHost;

// One view command's or drop's installs, install(installer), as one batch of the current user's
// session, with the process-wide converter registry; its result.
int InstallFromView(IViewHost& host, IInstallDialogs& dialogs,
                    const std::function<int(CFileInstaller&)>& install);

// The paths of the shell's file list (text/uri-list) in the order it lists them. A URL that
// names no local file is kept as its text, so that the installer refuses it by name.
std::vector<std::string> DroppedPaths(const QMimeData& data);
