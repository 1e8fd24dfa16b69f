#include "desktop/layout/CWindowLayout.h"

#include <charconv>
#include <cstdint>

#include "platform/registry/CRegistryKey.h"

namespace {

constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";
constexpr const char* kMaximized = "Maximized";
constexpr const char* kTreeWidth = "TreeWidth";
constexpr const char* kColumnWidths = "ColumnWidths";
// The text of a few columns' widths; a longer one is not this program's.
constexpr std::size_t kMaxColumnText = 200;

// The value when it is within [least, most], else 0.
int Within(std::uint32_t value, int least, int most) {
    return value >= static_cast<std::uint32_t>(least) && value <= static_cast<std::uint32_t>(most)
               ? static_cast<int>(value)
               : 0;
}

std::uint32_t ReadNumber(const CRegistryKey& key, const char* name) {
    std::uint32_t value = 0;
    return key.ReadDword(name, value) == ERegResult::Success ? value : 0;
}

} // namespace

std::optional<SWindowLayout> CWindowLayout::Load() {
    CRegistryKey key;
    if (key.Open(kKey) != ERegResult::Success) {
        return std::nullopt;
    }
    SWindowLayout layout;
    const int width = Within(ReadNumber(key, kWidth), kMinSide, kMaxSide);
    const int height = Within(ReadNumber(key, kHeight), kMinSide, kMaxSide);
    if (width != 0 && height != 0) {
        layout.nWidth = width;
        layout.nHeight = height;
    }
    std::uint32_t maximized = 1;
    key.ReadDword(kMaximized, maximized);
    layout.bMaximized = maximized != 0;
    layout.nTreeWidth = Within(ReadNumber(key, kTreeWidth), 1, kMaxSide);
    std::string columns;
    if (key.ReadString(kColumnWidths, columns, kMaxColumnText) == ERegResult::Success) {
        layout.columnWidths = ParseColumnWidths(columns);
    }
    return layout;
}

bool CWindowLayout::Save(const SWindowLayout& layout) {
    CRegistryKey key;
    return key.Create(kKey) == ERegResult::Success &&
           key.WriteDword(kWidth, static_cast<std::uint32_t>(layout.nWidth)) ==
               ERegResult::Success &&
           key.WriteDword(kHeight, static_cast<std::uint32_t>(layout.nHeight)) ==
               ERegResult::Success &&
           key.WriteDword(kMaximized, layout.bMaximized ? 1 : 0) == ERegResult::Success &&
           key.WriteDword(kTreeWidth, static_cast<std::uint32_t>(layout.nTreeWidth)) ==
               ERegResult::Success &&
           key.WriteString(kColumnWidths, ColumnWidthsText(layout.columnWidths)) ==
               ERegResult::Success;
}

std::string CWindowLayout::ColumnWidthsText(const std::vector<int>& widths) {
    std::string text;
    for (const int width : widths) {
        text += (text.empty() ? "" : ",") + std::to_string(width > 0 ? width : 0);
    }
    return text;
}

std::vector<int> CWindowLayout::ParseColumnWidths(const std::string& text) {
    std::vector<int> widths;
    if (text.empty()) {
        return widths;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::uint32_t width = 0;
        const auto [at, error] = std::from_chars(text.data() + start, text.data() + end, width);
        const bool whole = error == std::errc() && at == text.data() + end;
        widths.push_back(whole ? Within(width, 1, kMaxColumnWidth) : 0);
        if (end == text.size()) {
            return widths;
        }
        start = end + 1;
    }
}
