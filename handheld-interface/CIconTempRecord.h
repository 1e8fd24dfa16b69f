#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One record of OVIconTemp: an application's icon, exported for the desktop during a HotSync.
// Big-endian:
//      0      4     creator of the application
//      4      4     icon size: 0 small, anything else large (the handheld writes 1)
//      8      n     icon name, NUL-terminated (LF line ends)
//      8 + n  rest  the icon, a Palm OS bitmap family, to the end of the record (may be empty)
struct CIconTempRecord {
    static constexpr std::uint32_t kSmall = 0;
    static constexpr std::uint32_t kLarge = 1;

    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwIconSize = kSmall;
    std::string m_strIconName;
    std::vector<std::uint8_t> m_bitmapFamily;

    bool IsLarge() const { return m_dwIconSize != kSmall; }
    std::vector<std::uint8_t> Pack() const;
    // Throws CPalmFileError naming the source when the record is shorter than its two numbers
    // or the name has no terminator.
    static CIconTempRecord Unpack(std::span<const std::uint8_t> data, const std::string& source);
};
