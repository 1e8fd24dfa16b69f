#pragma once

#include <nlohmann/json.hpp>

class CFileEntry;

// Objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

// The JSON forms scripts read. Key names are fixed: scripts rely on them. Strings are the
// stored bytes shown as UTF-8 (DisplayText), codes as their four characters.
Json EntryJson(const CFileEntry& entry);
