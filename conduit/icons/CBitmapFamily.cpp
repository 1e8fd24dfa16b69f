#include "conduit/icons/CBitmapFamily.h"

#include <memory>
#include <optional>
#include <utility>

#include "conduit/icons/CBitmapMemberParser.h"

namespace {

constexpr std::uint8_t kIndexedPixelSizeLimit = 8;
constexpr std::uint8_t kTwoBitPixelSize = 2;
constexpr std::uint8_t kDirectColourPixelSize = 16;

} // namespace

CBitmapFamily::CBitmapFamily(std::span<const std::uint8_t> family, std::string iconName,
                             ISyncLogSink& log)
    : m_family(family), m_strIconName(std::move(iconName)), m_log(log) {}

MemberChoice CBitmapFamily::Choose(CBitmapWorkArea& area) const {
    if (!CBitmapMemberParser::Parse(m_family, 0, area)) {
        return MemberChoice::kUnusable;
    }
    m_log.AddLine(CBitmapMemberParser::LogLine(m_strIconName, area));

    // The walk keeps the offsets only; the member it settles on is parsed again at the end.
    std::size_t current = 0;
    std::optional<std::size_t> before;
    std::uint8_t currentPixelSize = area.m_byPixelSize;
    auto next = std::make_unique<CBitmapWorkArea>();
    while (area.m_byPixelSize < kIndexedPixelSizeLimit && area.m_wNextOffset != 0) {
        const std::size_t offset = current + std::size_t{area.m_wNextOffset} * 4;
        if (!CBitmapMemberParser::Parse(m_family, offset, *next)) {
            break;
        }
        m_log.AddLine(CBitmapMemberParser::LogLine(m_strIconName, *next));
        before = current;
        current = offset;
        currentPixelSize = next->m_byPixelSize;
        area = *next;
    }

    std::size_t chosen = current;
    if (currentPixelSize == kTwoBitPixelSize) {
        chosen = 0;
    } else if (currentPixelSize == kDirectColourPixelSize) {
        if (!before) {
            return MemberChoice::kNothing;
        }
        chosen = *before;
    }
    if (chosen != current) {
        CBitmapMemberParser::Parse(m_family, chosen, area); // parsed once already
    }
    return MemberChoice::kChosen;
}
