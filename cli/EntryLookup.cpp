#include "cli/EntryLookup.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>

#include "catalog/CFileCatalog.h"

namespace {

const CFileEntry* FindFirst(CFileCatalog& catalog,
                            const std::function<bool(const CFileEntry&)>& matches) {
    for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
         entry = catalog.GetNext()) {
        if (matches(*entry)) {
            return entry;
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> NumberOf(const std::string& text) {
    std::uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

} // namespace

const CFileEntry* FindEntryByName(CFileCatalog& catalog, const std::string& name) {
    return FindFirst(catalog, [&](const CFileEntry& entry) { return entry.m_strName == name; });
}

const CFileEntry* FindEntryByNameOrId(CFileCatalog& catalog, const std::string& text) {
    if (const CFileEntry* entry = FindEntryByName(catalog, text)) {
        return entry;
    }
    const std::optional<std::uint32_t> id = NumberOf(text);
    if (!id || *id == 0) {
        return nullptr; // 0 is no id: an entry not synchronised yet, or not made on the PC
    }
    if (const CFileEntry* entry = FindFirst(
            catalog, [&](const CFileEntry& entry) { return entry.m_dwDeviceId == *id; })) {
        return entry;
    }
    return FindFirst(catalog, [&](const CFileEntry& entry) { return entry.m_dwEntryId == *id; });
}
