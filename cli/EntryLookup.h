#pragma once

#include <string>

class CFileCatalog;
class CFileEntry;

// The first catalog entry, in the catalog's order, whose name is exactly this (as links
// compare names); none without one.
const CFileEntry* FindEntryByName(CFileCatalog& catalog, const std::string& name);

// The entry a command names: by its name first; when no entry has that name and the text is a
// number other than 0, the first entry with that handheld record id, else the first with that
// PC-made id. None without one.
const CFileEntry* FindEntryByNameOrId(CFileCatalog& catalog, const std::string& text);
