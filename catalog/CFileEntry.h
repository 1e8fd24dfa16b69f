#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "palm/PalmDate.h"

// One handheld file as the catalog knows it. Fields are in the order files.dat stores them.
class CFileEntry {
public:
    std::uint32_t m_dwDeviceId = 0; // handheld catalog record id; 0 until synchronised
    std::uint16_t m_wStorage = 0;   // 0 RAM, 1 card 1, 2 card 2
    std::uint32_t m_dwEntryId = 0;  // id made on the PC for an installed entry
    std::uint32_t m_dwFolderId = 0; // 0: not filed
    std::uint32_t m_dwDate = 0;     // seconds since 1 January 1904, handheld local time
    std::uint32_t m_dwSize = 0;
    std::uint32_t m_dwCreator = 0; // four characters, first in the most significant byte
    std::uint32_t m_dwType = 0;
    std::uint16_t m_wAttributes = 0; // Palm database attributes; 0x0002 ROM, 0x0100 hidden
    std::uint32_t m_dwAux = 0;
    std::uint16_t m_wAux = 0;
    std::string m_strName;       // database name in RAM, file name on a card
    std::string m_strPath;       // full card path, or the PC source file of an installation
    std::uint32_t m_dwFlags = 0; // queued operation, catalog/EntryFlags.h

    void CopyFrom(const CFileEntry& other) { *this = other; }
    bool operator==(const CFileEntry& other) const = default;

    // The date as seconds since 1970 UTC: Palm dates are shifted by the 1904 epoch and the local
    // time zone's standard offset (no daylight-saving correction); dates before 1970 in Palm
    // terms are returned unchanged.
    std::int64_t GetDisplayTime() const;

    // The queued-operation state machine.
    void SetStorageCard(std::uint16_t card);
    void SetStorageRam();
    void MarkChanged(std::uint32_t bits);

    // File categories; an entry may be in several.
    bool IsApplication() const;
    bool IsDocument() const;
    bool IsMemo() const;
    bool IsSpreadsheet() const;
    bool IsDatabase() const;
    bool IsPalmNet() const;
    bool IsOutline() const;
    bool IsOtherFile() const; // in none of the seven categories above

    bool IsHidden() const;
    bool IsSystemOrRom() const;
    bool IsInRam() const { return m_wStorage == 0; }
    bool IsOnCard(std::uint16_t card) const { return m_wStorage == card; }
};

// Whether a card file of this name can go into RAM: its extension (the text after the first
// ".") is prc, pdb or pqa in any case. An empty name counts as compatible.
bool IsRamCompatibleName(std::string_view name);
