#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "conduit/icons/CBitmapWorkArea.h"
#include "conduit/icons/ISyncLogSink.h"

// What the walk over a family found.
enum class MemberChoice {
    kChosen,   // the work area holds the member to write
    kNothing,  // the family holds only direct colour: no icon, and no failure either
    kUnusable, // the first member does not parse: the icon cannot be used
};

// Walks a Palm OS bitmap family and chooses the member an icon is made from. From the first
// member on, each next member is taken while the one in hand has fewer than 8 bits per pixel
// and names a next one; a next member that does not parse ends the walk at the one before.
// A 2-bit member reached gives way to the first member of the family, a 16-bit one to the
// member before it. Every member is at a higher offset than the one before, so the walk ends.
class CBitmapFamily {
public:
    // Every member the walk parses writes its sync-log line (headed by the icon name) to log.
    CBitmapFamily(std::span<const std::uint8_t> family, std::string iconName, ISyncLogSink& log);

    MemberChoice Choose(CBitmapWorkArea& area) const;

private:
    std::span<const std::uint8_t> m_family;
    std::string m_strIconName;
    ISyncLogSink& m_log;
};
