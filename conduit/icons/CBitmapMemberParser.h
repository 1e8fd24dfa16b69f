#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "conduit/icons/CBitmapWorkArea.h"

// Parses one member of a Palm OS bitmap family into a work area. The member's 16-byte header
// (big-endian: width, height, row bytes, flags, pixel size, version, next-member offset,
// transparent index, compression type, reserved), then the colour table when flagged (a count
// and 4-byte entries, skipped: icons use the fixed palettes), then the pixel rows, either raw
// or as a 16-bit size word and the compressed rows.
//
// A member does not parse when any header field or pixel byte lies past the end of the family,
// when width, height or row bytes is 0, when the width exceeds 32 pixels, when the pixel size
// is none of 1, 2, 4, 8 and 16 bits, or when row bytes × height exceeds the work area. A
// version 0 member carries no pixel size: it is worked out from width and row bytes. The
// pixels of 16-bit members are not decoded (icons are never made from them).
class CBitmapMemberParser {
public:
    static constexpr std::uint32_t kMaxWidth = 32;

    // Parses the member that starts offset bytes into the family; false when it does not parse
    // (the work area then holds no usable member).
    static bool Parse(std::span<const std::uint8_t> family, std::size_t offset,
                      CBitmapWorkArea& area);

    // The sync-log line that tells the parsed member's header fields.
    static std::string LogLine(const std::string& iconName, const CBitmapWorkArea& area);
};
