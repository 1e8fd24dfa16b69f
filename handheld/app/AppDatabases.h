#pragma once

#include <cstdint>
#include <string>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

// The four record databases the handheld application keeps in RAM (OrvaneApp.h names them).
namespace AppDatabases {
// True for the application's four databases, which the file scan leaves out.
bool IsAppDatabase(const std::string& name);
// The database of that name from RAM, or a new empty one of the application's when there is
// none; *created (when given) tells which. Throws CPalmFileError when the file is damaged.
CPalmDatabase LoadOrCreate(const IRamDatabases& ram, const std::string& name,
                           bool* created = nullptr);
} // namespace AppDatabases
