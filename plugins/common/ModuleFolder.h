#pragma once

#include <string>

// The folder of the module this code is linked into (the plug-in's own library), found through
// the loader; empty when it cannot be told.
std::string OwnModuleFolder();
