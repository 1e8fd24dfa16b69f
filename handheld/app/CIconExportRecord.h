#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of OVIconTemp: an application's icon exported for the desktop. Layout
// (big-endian): 0 creator (4), 4 icon size (4: 0 small, 1 large), 8 icon name (NUL-terminated
// text), then the icon as a Palm OS bitmap family up to the end of the record.
struct CIconExportRecord {
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwIconSize = 0;
    std::string m_strIconName;
    std::vector<std::uint8_t> m_bitmapFamily;

    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source.
    static CIconExportRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);
};
