#pragma once

#include <optional>
#include <string>

// The database name in the header of a Palm database file (.prc, .pdb, .pqa): the handheld
// installs the file into RAM under that name, whatever the file is called on the PC. None when
// the file cannot be read, is shorter than the 78-byte header, or its 32-byte name field is
// empty or holds no terminating NUL.
std::optional<std::string> PalmDatabaseNameIn(const std::string& path);
