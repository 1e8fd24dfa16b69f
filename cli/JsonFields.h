#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include <cstdint>

#include "catalog/CFileEntry.h"
#include "catalog/EntryText.h"
#include "palm/DisplayText.h"
#include "palm/FourCharCode.h"

class CFolderNode;
struct COVDeskConfigFields;

// Objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

// The JSON forms scripts read. Key names are fixed: scripts rely on them. Strings are the
// stored bytes shown as UTF-8 (DisplayText), codes as their four characters.
Json EntryJson(const CFileEntry& entry);
// Which date and size an entry's JSON form gives: the stored ones (a dump of files.dat), or
// the ones the file list shows, none (null) for a pending install until the HotSync.
enum class EEntryFigures { kStored, kShown };
// Hands the fields of an entry's JSON form to put(key, value) in their order, a number, a text
// or nullptr each: the one list of them for EntryJson and for listings that print rows directly.
template <typename Put>
void ForEachEntryField(const CFileEntry& entry, Put&& put,
                       EEntryFigures figures = EEntryFigures::kStored) {
    put("deviceId", entry.m_dwDeviceId);
    put("storage", entry.m_wStorage);
    put("entryId", entry.m_dwEntryId);
    put("folderId", entry.m_dwFolderId);
    if (figures == EEntryFigures::kShown && !HasHandheldFigures(entry)) {
        put("date", nullptr);
        put("size", nullptr);
    } else {
        put("date", entry.m_dwDate);
        put("size", entry.m_dwSize);
    }
    put("creator", DisplayText(PalmCodeText(entry.m_dwCreator)));
    put("type", DisplayText(PalmCodeText(entry.m_dwType)));
    put("attributes", entry.m_wAttributes);
    put("aux", entry.m_dwAux);
    put("aux16", entry.m_wAux);
    put("name", DisplayText(entry.m_strName));
    put("path", DisplayText(entry.m_strPath));
    put("flags", entry.m_dwFlags);
}
Json SettingsJson(std::uint32_t version, const COVDeskConfigFields& settings);
Json IconItemJson(std::uint32_t creator, const std::string& name);
Json FolderJson(const CFolderNode& node);
