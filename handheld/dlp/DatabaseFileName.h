#pragma once

#include <string>

// The file name a database from the handheld is saved under in a target folder: its name with
// .prc (resource database) or .pdb. The name comes from the handheld, so it can never make
// the file land outside the folder or be hidden: '/', control bytes, '%' and a leading '.' are
// written as %XX, and an empty name as "%00".
std::string DatabaseFileName(const std::string& databaseName, bool resourceDatabase);
