#pragma once

#include <string>
#include <vector>

#include "harness/CHarnessWorld.h"

// Every store of the world that exists but cannot be read, as "path: why": the user's data
// files, the registry file, the users list, the device's settings and every RAM database,
// with the handheld application's OrvaneDB records.
std::vector<std::string> UnreadableFiles(const CHarnessWorld& world);

// The handheld's files that are not whole, as "where: why": a database in RAM or on card 1
// that does not load, a card install (card path, PC file) whose bytes differ from its PC
// file's, a temporary file of a write that was never finished.
std::vector<std::string>
NotWholeFiles(const CHarnessWorld& world,
              const std::vector<std::pair<std::string, std::string>>& cardInstalls);
