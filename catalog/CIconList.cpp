#include "catalog/CIconList.h"

#include <memory>

#include "catalog/BmpReader.h"
#include "catalog/DataFile.h"
#include "catalog/IconListDatFormat.h"

namespace {

std::unique_ptr<CIconList>& OpenIconList() {
    static std::unique_ptr<CIconList> list;
    return list;
}

} // namespace

CIconList::CIconList(std::string folder)
    : m_strStoredFileName(kIconListFileName), m_strFolder(std::move(folder)),
      m_strPath(DataFilePath(m_strFolder, kIconListFileName)) {
    const auto bytes = ReadStoreFile(m_strPath);
    if (!bytes) {
        return;
    }
    const IconListDatHeader header =
        ReadIconListDat(*bytes, m_strPath,
                        [this](std::uint32_t creator, std::string&& name) { Add(creator, name); });
    m_strStoredFileName = header.storedFileName;
}

bool CIconList::Save() const {
    CIconListDatWriter writer(m_strStoredFileName, static_cast<std::uint32_t>(m_count));
    ForEach([&](const CIconItem& item) { writer.Write(item.m_dwCreator, item.m_strName); });
    return WriteDataFileAtomically(m_strPath, writer.Bytes());
}

const CIconItem* CIconList::Find(std::uint32_t creator) const {
    for (const CIconItem& item : m_buckets[BucketOf(creator)]) {
        if (item.m_dwCreator == creator) {
            return &item;
        }
    }
    return nullptr;
}

void CIconList::Add(std::uint32_t creator, const std::string& name) {
    auto& bucket = m_buckets[BucketOf(creator)];
    for (CIconItem& item : bucket) {
        if (item.m_dwCreator == creator) {
            item.m_strName = name;
            return;
        }
    }
    bucket.push_back(CIconItem{creator, name});
    ++m_count;
}

std::optional<CDib> CIconList::GetFirstBitmap(int size, std::uint32_t& creator) {
    m_nIterSize = size;
    m_cursorBucket = 0;
    m_cursorIndex = 0;
    return GetNextBitmap(creator);
}

std::optional<CDib> CIconList::GetNextBitmap(std::uint32_t& creator) {
    while (m_cursorBucket < kBucketCount && m_cursorIndex >= m_buckets[m_cursorBucket].size()) {
        ++m_cursorBucket;
        m_cursorIndex = 0;
    }
    if (m_cursorBucket == kBucketCount) {
        return std::nullopt;
    }
    const auto& bucket = m_buckets[m_cursorBucket];
    const CIconItem& item = bucket[bucket.size() - 1 - m_cursorIndex++];
    creator = item.m_dwCreator;
    return LoadBitmap(item, m_nIterSize);
}

std::optional<CDib> CIconList::GetBitmap(int size, std::uint32_t creator) const {
    const CIconItem* item = Find(creator);
    if (item == nullptr) {
        return std::nullopt;
    }
    return LoadBitmap(*item, size);
}

void CIconList::ForEach(const std::function<void(const CIconItem&)>& visit) const {
    for (const auto& bucket : m_buckets) {
        for (auto item = bucket.rbegin(); item != bucket.rend(); ++item) {
            visit(*item);
        }
    }
}

CDib CIconList::LoadBitmap(const CIconItem& item, int size) const {
    const auto path = IconBitmapPath(m_strFolder, item.m_strName, size);
    return path ? LoadBmpFile(*path) : CDib();
}

CIconList* GetIconList(const std::string& folder) {
    auto& open = OpenIconList();
    if (!open) {
        open = std::make_unique<CIconList>(folder);
    }
    return open.get();
}

CIconList* IconList() {
    return OpenIconList().get();
}

bool ReleaseIconList() {
    const std::unique_ptr<CIconList> list = std::move(OpenIconList());
    return list == nullptr || list->Save();
}
