#include "conduit/icons/CIconTempRecord.h"

#include <algorithm>

#include "conduit/icons/CByteCursor.h"

namespace {

// Text from the handheld has LF line ends; the PC's have CR LF.
std::string FromHandheldText(std::span<const std::uint8_t> text) {
    std::string converted;
    converted.reserve(text.size());
    for (const std::uint8_t byte : text) {
        if (byte == '\n') {
            converted += '\r';
        }
        converted += static_cast<char>(byte);
    }
    return converted;
}

} // namespace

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
    parsed.m_strName = FromHandheldText(rest.first(nameLength));
    const auto icon = rest.subspan(nameLength + 1);
    parsed.m_icon.assign(icon.begin(), icon.end());
    return parsed;
}
