#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CDib.h"
#include "catalog/IconFileName.h"

// An application that has icons on the PC: its creator code and the name its bitmaps are
// stored under (see catalog/IconFileName.h).
struct CIconItem {
    std::uint32_t m_dwCreator = 0;
    std::string m_strName;
};

// Which handheld applications have icon bitmaps in the user data folder, from iconList.dat.
// One instance per process, reached through GetIconList, IconList and ReleaseIconList below;
// single-threaded. The conduit's icon stage fills it; the views read it.
//
// Items sit in a hash table of 17 buckets, bucket = (creator / 16) mod 17, the most recently
// added first in each bucket, at most one item per creator. Iterations and iconList.dat
// follow that order: bucket 0 to 16, most recent first.
class CIconList {
public:
    static constexpr std::size_t kBucketCount = 17;

    // Loads the folder's iconList.dat. A missing or unreadable file gives an empty list; a
    // damaged, truncated or empty one throws CArchiveException naming it, so no list exists
    // that could save over it.
    explicit CIconList(std::string folder);
    CIconList(const CIconList&) = delete;
    CIconList& operator=(const CIconList&) = delete;

    // Replaces iconList.dat crash-safely; false when it could not be written, and the old file
    // is then left as it was.
    bool Save() const;

    bool Contains(std::uint32_t creator) const { return Find(creator) != nullptr; }
    // Adds an item, or gives the creator's existing item the new name (it keeps its place).
    void Add(std::uint32_t creator, const std::string& name);
    std::size_t Count() const { return m_count; }
    // The creator's item, or none.
    const CIconItem* Find(std::uint32_t creator) const;

    // Iterate over every item with its bitmap of the given size (kIconSmall, else large);
    // none at the end. One cursor for the list, so iterations must not be nested. The bitmap
    // is empty when its file is missing, unreadable or has an unsafe name.
    std::optional<CDib> GetFirstBitmap(int size, std::uint32_t& creator);
    std::optional<CDib> GetNextBitmap(std::uint32_t& creator);
    // The creator's bitmap of that size (empty as above), or none when it has no item.
    std::optional<CDib> GetBitmap(int size, std::uint32_t creator) const;

    // Every item in iteration order.
    void ForEach(const std::function<void(const CIconItem&)>& visit) const;

    static std::size_t BucketOf(std::uint32_t creator) { return (creator / 16) % kBucketCount; }

    const std::string& StoredFileName() const { return m_strStoredFileName; }
    const std::string& Folder() const { return m_strFolder; }
    const std::string& FilePath() const { return m_strPath; }

private:
    CDib LoadBitmap(const CIconItem& item, int size) const;

    std::string m_strStoredFileName;
    std::string m_strFolder;
    std::string m_strPath;
    // Each bucket in the order of adding; iterations read it from the back.
    std::array<std::vector<CIconItem>, kBucketCount> m_buckets;
    std::size_t m_count = 0;
    std::size_t m_cursorBucket = 0;
    std::size_t m_cursorIndex = 0; // counted from the most recent item of the bucket
    int m_nIterSize = kIconSmall;
};

// The open list. When none is open, one is made for the folder and loaded; a damaged
// iconList.dat throws CArchiveException and no list is opened.
CIconList* GetIconList(const std::string& folder);
// The open list or none.
CIconList* IconList();
// Saves the open list, then destroys it; false when that save failed.
bool ReleaseIconList();
