#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of OrvaneDB, the handheld application's catalog: one file in RAM or on a card.
// The record's unique id is the desktop's device id of the file. Layout (big-endian):
//   0 storage (2), 2 entry id (4), 6 folder id (4), 10 date (4), 14 size (4), 18 creator (4),
//   22 type (4), 26 attributes (2), 28 aux (4), 32 aux (2), 34 name (32, NUL-padded, no NUL
//   when exactly 32 bytes long), 66 reserved (16, zero), 82 path (NUL-terminated text).
struct COrvaneRecord {
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kPathOffset = 82;

    std::uint16_t m_wStorage = 0; // 0 RAM, 1 card 1, 2 card 2
    std::uint32_t m_dwEntryId = 0;
    std::uint32_t m_dwFolderId = 0;
    std::uint32_t m_dwDate = 0;
    std::uint32_t m_dwSize = 0;
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwType = 0;
    std::uint16_t m_wAttributes = 0;
    std::uint32_t m_dwAux = 0; // records or resources of the database (0 for other files)
    std::uint16_t m_wAux = 0;  // version of the database (0 for other files)
    std::string m_strName;     // database name, or the card file's name
    std::string m_strPath;     // the card path of a card file; empty in RAM

    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when the record is too short or its path text
    // has no end.
    static COrvaneRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const COrvaneRecord&) const = default;
};
