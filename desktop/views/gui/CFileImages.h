#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPixmap>

#include "desktop/views/CFileRows.h"

class CIconList;

// The file list's two image lists: 16-pixel images for the small presentations and 32-pixel ones
// for large icons, with a map from creator code to image in each (key 0: the default file), the
// filed mark and the two folder images. Built from the user's icon list, which it then releases;
// the lists keep their own copies.
class CFileImages {
public:
    static constexpr int kSmallSize = 16;
    static constexpr int kLargeSize = 32;

    // Empties both lists, then fills them from the icon list of the data folder. A damaged
    // iconList.dat leaves only the fixed images.
    void Build(const std::string& userDataFolder);
    void Clear();

    // The image a cell shows; a null pixmap for none. A file icon carries the emblem of its
    // pending change.
    QPixmap ImageFor(const CCellImage& cell, bool large) const;

    std::size_t SmallCount() const { return m_small.size(); }
    std::size_t LargeCount() const { return m_large.size(); }

private:
    using CIconMap = std::unordered_map<std::uint32_t, std::size_t>;

    static void AddIcons(CIconList& icons, int size, std::vector<QPixmap>& list, CIconMap& map);
    static std::size_t Lookup(const std::vector<QPixmap>& list, const CIconMap& map,
                              std::uint32_t creator);
    QPixmap FileIcon(const CCellImage& cell, bool large) const;

    std::vector<QPixmap> m_small;
    std::vector<QPixmap> m_large;
    CIconMap m_smallMap;
    CIconMap m_largeMap;
    // File icons with an emblem, made when first shown: by the icon's index, the list and the
    // change.
    mutable std::unordered_map<std::uint64_t, QPixmap> m_emblemed;
    std::size_t m_filedMark = 0;
    std::size_t m_smallFolder = 0;
    std::size_t m_largeFolder = 0;
};
