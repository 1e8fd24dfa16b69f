#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hotsync/dlp/CDlpSession.h"

// A database as `hotsync net list` shows it: the handheld's listing with its sizes.
struct SNetDatabase {
    SDlpDatabaseInfo m_info;
    bool m_bRom = false;
    std::uint32_t m_dwEntries = 0;
    std::uint32_t m_dwBytes = 0;
};

// The RAM databases (and with rom those in ROM), each with its sizes.
std::vector<SNetDatabase> ListNetDatabases(CDlpSession& session, bool rom);
// The databases of RAM and ROM, as listed.
std::vector<SDlpDatabaseInfo> ListAllDatabases(CDlpSession& session);

// Whether the user typed the handheld's name: as the list shows it (UTF-8, or with the
// terminal's escapes), or in the handheld's own bytes.
bool IsNameTyped(const std::string& handheldName, const std::string& typed);

// Names as UTF-8 (DisplayText).
nlohmann::json DatabasesJson(const std::vector<SNetDatabase>& databases);
// One line a database, with a heading.
void PrintDatabases(const std::vector<SNetDatabase>& databases);
