#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include <cstdint>

class CFileEntry;
class CFolderNode;
struct COVDeskConfigFields;

// Objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

// The JSON forms scripts read. Key names are fixed: scripts rely on them. Strings are the
// stored bytes shown as UTF-8 (DisplayText), codes as their four characters.
Json EntryJson(const CFileEntry& entry);
// The same fields set in an object: keys it has already keep their place and get new values,
// so one object can be filled for row after row without being made again.
void SetEntryFields(const CFileEntry& entry, Json& json);
Json SettingsJson(std::uint32_t version, const COVDeskConfigFields& settings);
Json IconItemJson(std::uint32_t creator, const std::string& name);
Json FolderJson(const CFolderNode& node);
