#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"
#include "palm/BigEndian.h"

// Reads the standard Palm database file format (.pdb records, .prc resources). Every offset and
// count is checked against the file before it is used; a damaged file throws CPalmFileError
// naming the file and the fault.
class CPalmDatabaseReader {
public:
    // The header ends with the list's own header: next list id (4) and entry count (2).
    static constexpr std::size_t kHeaderSize = 78;
    static constexpr std::size_t kRecordEntrySize = 8;
    static constexpr std::size_t kResourceEntrySize = 10;

    CPalmDatabaseReader(std::span<const std::uint8_t> bytes, std::string fileName);

    CPalmDatabase Read();

private:
    struct CListEntry {
        std::uint32_t m_dwOffset = 0;
        std::uint32_t m_dwType = 0; // resources
        std::uint16_t m_wId = 0;    // resources
        std::uint8_t m_bAttributes = 0;
        std::uint32_t m_dwUniqueId = 0;
    };

    void ReadHeader(CPalmDatabase& db);
    std::vector<CListEntry> ReadList(bool resources);
    void CheckOffsets(const std::vector<CListEntry>& list, std::size_t listEnd) const;
    void ReadBlocks(CPalmDatabase& db, std::size_t listEnd, std::size_t firstData);
    std::vector<std::uint8_t> Slice(std::size_t begin, std::size_t end) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::span<const std::uint8_t> m_bytes;
    std::string m_fileName;
    CBigEndianReader m_reader;
    std::uint32_t m_dwAppInfoOffset = 0;
    std::uint32_t m_dwSortInfoOffset = 0;
};
