#include "catalog/EntryText.h"

#include <ctime>

#include "catalog/CFileEntry.h"
#include "catalog/PendingChange.h"

std::string SizeText(std::uint32_t size) {
    const std::uint32_t kilobytes = size < 1024 ? 1 : size / 1024;
    return std::to_string(kilobytes) + " KB";
}

std::string DateText(const CFileEntry& entry) {
    const std::time_t time = static_cast<std::time_t>(entry.GetDisplayTime());
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return {};
    }
    char text[16];
    const std::size_t length = std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return std::string(text, length);
}

bool HasHandheldFigures(const CFileEntry& entry) {
    return PendingChangeOf(entry) != EPendingChange::Install;
}

std::string ShownDateText(const CFileEntry& entry) {
    return HasHandheldFigures(entry) ? DateText(entry) : std::string();
}

std::string ShownSizeText(const CFileEntry& entry) {
    return HasHandheldFigures(entry) ? SizeText(entry.m_dwSize) : std::string();
}

std::string StorageText(std::uint16_t storage, const std::string& card1Name,
                        const std::string& card2Name) {
    if (storage == 0) {
        return "Ram";
    }
    return storage == 1 ? card1Name : card2Name;
}
