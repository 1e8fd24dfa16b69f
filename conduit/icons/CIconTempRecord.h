#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One record of the handheld's OVIconTemp database: the icon the handheld application
// exported for one application. Big-endian: creator (4), icon size (4: 0 small, else large),
// the icon name as NUL-terminated text, then a Palm OS bitmap family up to the record's end.
struct CIconTempRecord {
    std::uint32_t m_dwCreator = 0;
    bool m_bLarge = false;
    // As text from the handheld reads: every LF has become CR LF. Not checked here; the
    // bitmap file writer refuses names that cannot stand in a file name.
    std::string m_strName;
    std::vector<std::uint8_t> m_icon; // the bitmap family, possibly empty

    // Nothing when the record is shorter than its two numbers or the name has no NUL before
    // the record's end.
    static std::optional<CIconTempRecord> Parse(std::span<const std::uint8_t> record);
};
