#pragma once

#include <string>

#include "handheld/pdb/CPalmDatabase.h"

class CDeferredFlush;

// A Palm database read from or saved to a .pdb/.prc file. Both throw CPalmFileError naming the
// file; saving is crash-safe (the old file stays intact when the save fails) and writes nothing
// when the file holds the same bytes already. With `deferred`, the save's flush is left to it.
CPalmDatabase LoadPalmDatabaseFile(const std::string& path);
void SavePalmDatabaseFile(const std::string& path, const CPalmDatabase& db,
                          CDeferredFlush* deferred = nullptr);
