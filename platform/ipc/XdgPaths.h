#pragma once

#include <string>

// Where the platform stand-ins keep their files. Everything derives from HOME and the XDG
// variables, read anew at each call, so a test that points HOME at a temporary folder is fully
// isolated. None of the folders is created here.

// $XDG_CONFIG_HOME/orvane (default ~/.config/orvane): the registry file.
std::string OrvaneConfigFolder();
// $XDG_CACHE_HOME/orvane (default ~/.cache/orvane): what the programs may lose, such as the
// kept checks of the converter plug-ins.
std::string OrvaneCacheFolder();
// $XDG_DATA_HOME/hotsync (default ~/.local/share/hotsync): the HotSync root folder.
std::string HotSyncRootFolder();
// $XDG_RUNTIME_DIR/orvane, or /tmp/orvane-<uid> without a runtime folder: locks, the window
// list and the running-object table. Created with mode 0700 on first use; a folder that belongs
// to another user or is open to others is refused with an exception.
std::string OrvaneRuntimeFolder();
// A folder of that name in the runtime folder, created with mode 0700 on first use.
std::string OrvaneRuntimeSubfolder(const std::string& name);
