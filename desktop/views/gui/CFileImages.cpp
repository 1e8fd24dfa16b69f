#include "desktop/views/gui/CFileImages.h"

#include "catalog/Archive.h"
#include "catalog/CIconList.h"
#include "catalog/IconFileName.h"
#include "desktop/views/gui/PendingEmblem.h"
#include "desktop/views/gui/ViewImages.h"

namespace {

enum ListBitmap : int {
    kDefaultFileSmall = 136,
    kDefaultFileLarge = 137,
    kFiledMarkSmall = 138,
    kFolderSmall = 139,
    kFolderLarge = 140,
};

std::size_t Append(std::vector<QPixmap>& list, const QImage& image) {
    list.push_back(QPixmap::fromImage(image));
    return list.size() - 1;
}

} // namespace

void CFileImages::Clear() {
    m_small.clear();
    m_large.clear();
    m_smallMap.clear();
    m_largeMap.clear();
    m_emblemed.clear();
}

void CFileImages::Build(const std::string& userDataFolder) {
    Clear();
    CIconList* icons = nullptr;
    try {
        icons = GetIconList(userDataFolder);
    } catch (const CArchiveException&) {
        icons = nullptr; // a damaged list is left alone; the fixed images still show
    }
    const std::size_t count = icons != nullptr ? icons->Count() : 0;
    m_small.reserve(count + 3);
    m_large.reserve(count + 2);
    if (icons != nullptr) {
        AddIcons(*icons, kIconSmall, m_small, m_smallMap);
    }
    m_smallMap[0] = Append(m_small, ListImage(kDefaultFileSmall, kSmallSize));
    m_filedMark = Append(m_small, ListImage(kFiledMarkSmall, kSmallSize));
    m_smallFolder = Append(m_small, ListImage(kFolderSmall, kSmallSize));
    if (icons != nullptr) {
        AddIcons(*icons, kIconLarge, m_large, m_largeMap);
    }
    m_largeMap[0] = Append(m_large, ListImage(kDefaultFileLarge, kLargeSize));
    m_largeFolder = Append(m_large, ListImage(kFolderLarge, kLargeSize));
    if (icons != nullptr) {
        ReleaseIconList();
    }
}

void CFileImages::AddIcons(CIconList& icons, int size, std::vector<QPixmap>& list, CIconMap& map) {
    const int pixels = size == kIconSmall ? kSmallSize : kLargeSize;
    std::uint32_t creator = 0;
    for (auto dib = icons.GetFirstBitmap(size, creator); dib; dib = icons.GetNextBitmap(creator)) {
        const QImage image = ImageFromDib(*dib, pixels);
        // A bitmap that could not be read shows the default file image rather than a blank.
        if (!image.isNull()) {
            map[creator] = Append(list, image);
        }
    }
}

std::size_t CFileImages::Lookup(const std::vector<QPixmap>& list, const CIconMap& map,
                                std::uint32_t creator) {
    auto found = map.find(creator);
    if (found == map.end()) {
        found = map.find(0);
    }
    return found != map.end() && found->second < list.size() ? found->second : list.size();
}

QPixmap CFileImages::FileIcon(const CCellImage& cell, bool large) const {
    const std::vector<QPixmap>& list = large ? m_large : m_small;
    const std::size_t index = Lookup(list, large ? m_largeMap : m_smallMap, cell.m_dwCreator);
    if (index >= list.size()) {
        return {};
    }
    if (cell.m_ePending == EPendingChange::None) {
        return list[index];
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(index) << 8) | (large ? 0x80u : 0u) |
                              static_cast<std::uint64_t>(cell.m_ePending);
    auto found = m_emblemed.find(key);
    if (found == m_emblemed.end()) {
        found = m_emblemed.emplace(key, WithPendingEmblem(list[index], cell.m_ePending)).first;
    }
    return found->second;
}

QPixmap CFileImages::ImageFor(const CCellImage& cell, bool large) const {
    if (m_small.empty()) {
        return {};
    }
    switch (cell.m_kind) {
    case CCellImage::kFileIcon:
        return FileIcon(cell, large);
    case CCellImage::kFiledMark:
        return m_small[m_filedMark];
    case CCellImage::kFolder:
        return large ? m_large[m_largeFolder] : m_small[m_smallFolder];
    default:
        return {};
    }
}
