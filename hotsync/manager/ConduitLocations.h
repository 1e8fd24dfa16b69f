#pragma once

#include <string>
#include <vector>

// The conduit modules a HotSync runs, in order: the ones given on the command line, else the
// conduit OVSync.so that stands beside the hotsync command, else the installed one in the
// module folder next to the command's folder, else the one built with it. Throws
// CHotSyncFailure when there is none.
std::vector<std::string> ConduitModulePaths(const std::vector<std::string>& given);
