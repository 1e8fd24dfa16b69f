#pragma once

#include <cstdint>
#include <string>

class CFileEntry;

// The texts the file list shows for an entry's columns.

// "N KB" with the size divided by 1024, but "1 KB" for anything below 1024 bytes.
std::string SizeText(std::uint32_t size);
// The entry's date as a local date, "%m/%d/%y".
std::string DateText(const CFileEntry& entry);
// Whether the entry's date and size are the handheld's figures: not for a pending install,
// whose date and size are 0 (01/01/70, 0 bytes) until the HotSync brings the handheld's.
bool HasHandheldFigures(const CFileEntry& entry);
// The date the file list and File Properties show: DateText, but none for a pending install.
std::string ShownDateText(const CFileEntry& entry);
// The size the file list shows: SizeText, but none for a pending install.
std::string ShownSizeText(const CFileEntry& entry);
// "Ram" for RAM, else the display name of the entry's card.
std::string StorageText(std::uint16_t storage, const std::string& card1Name,
                        const std::string& card2Name);
