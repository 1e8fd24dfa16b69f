#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of OrvaneDB, the handheld application's catalog: one file in RAM or on a card.
// The record's unique id is the desktop's device id of the file. Big-endian:
//      0  2   storage: 0 RAM, 1 card 1, 2 card 2
//      2  4   entry id
//      6  4   folder id
//     10  4   date
//     14  4   size
//     18  4   creator
//     22  4   type
//     26  2   attributes
//     28  4   aux: records or resources of the database (0 for other files)
//     32  2   aux: version of the database (0 for other files)
//     34  32  name, NUL-padded; a name of exactly 32 bytes has no terminator
//     66  16  reserved: written as zero, ignored when read
//     82  n   path, NUL-terminated: the card path of a card file, empty in RAM
// Texts are the bytes the handheld holds.
struct COrvaneRecord {
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kPathOffset = 82;

    std::uint16_t m_wStorage = 0;
    std::uint32_t m_dwEntryId = 0;
    std::uint32_t m_dwFolderId = 0;
    std::uint32_t m_dwDate = 0;
    std::uint32_t m_dwSize = 0;
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwType = 0;
    std::uint16_t m_wAttributes = 0;
    std::uint32_t m_dwAux = 0;
    std::uint16_t m_wAux = 0;
    std::string m_strName; // database name, or the card file's name
    std::string m_strPath;

    // Whether Pack cuts the name to its 32 bytes.
    bool NameIsCut() const { return m_strName.size() > kNameSize; }
    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when the record is too short or its path has no
    // terminator.
    static COrvaneRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);

    bool operator==(const COrvaneRecord&) const = default;
};
