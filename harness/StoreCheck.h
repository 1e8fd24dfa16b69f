#pragma once

#include <string>
#include <vector>

#include "harness/CHarnessWorld.h"

// Every store of the world that exists but cannot be read, as "path: why": the user's data
// files, the registry file, the users list, the device's settings and every RAM database,
// with the handheld application's OrvaneDB records.
std::vector<std::string> UnreadableFiles(const CHarnessWorld& world);
