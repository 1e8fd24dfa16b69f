#include "conduit/icons/CIconTempRecord.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "conduit/icons/CByteCursor.h"
#include "palm/LineEnds.h"

std::optional<CIconTempRecord> CIconTempRecord::Parse(std::span<const std::uint8_t> record) {
    CIconTempRecord parsed;
    CByteCursor cursor(record);
    std::uint32_t size = 0;
    if (!cursor.ReadLong(parsed.m_dwCreator) || !cursor.ReadLong(size)) {
        return std::nullopt;
    }
    parsed.m_bLarge = size != 0;
    const auto rest = record.subspan(cursor.Position());
    const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (nul == rest.end()) {
        return std::nullopt;
    }
    const auto nameLength = static_cast<std::size_t>(nul - rest.begin());
    // The name is bounded by its record alone.
    bool cut = false;
    parsed.m_strName = FromHandheldLineEnds(
        std::string_view(reinterpret_cast<const char*>(rest.data()), nameLength),
        std::numeric_limits<std::size_t>::max(), cut);
    const auto icon = rest.subspan(nameLength + 1);
    parsed.m_icon.assign(icon.begin(), icon.end());
    return parsed;
}
