#include "catalog/CFileCatalog.h"

#include <algorithm>
#include <unordered_map>

#include "catalog/DataFile.h"
#include "catalog/EntryFlags.h"
#include "catalog/FilesDatFormat.h"
#include "catalog/PcId.h"
#include "catalog/StorageFileName.h"
#include "catalog/TextCompare.h"

namespace {

std::unique_ptr<CFileCatalog>& OpenCatalog() {
    static std::unique_ptr<CFileCatalog> catalog;
    return catalog;
}

} // namespace

CFileCatalog::CFileCatalog(std::string folder) : m_path(DataFilePath(folder, "files.dat")) {}

bool CFileCatalog::Load() {
    const auto bytes = ReadStoreFile(m_path);
    if (!bytes) {
        return false;
    }
    m_deviceIds.Forget();
    m_entryIds.reset();
    try {
        CArchiveReader in(*bytes, m_path);
        const FilesDatHeader header = ReadFilesDatHeader(in);
        CEntryArena arena(header.count);
        for (std::uint32_t i = 0; i < header.count; ++i) {
            CHeldEntry entry = arena.Make();
            ReadFilesDatRecord(in, *entry);
            if ((entry->m_dwFlags & OV_ENTRY_DELETED) != 0) {
                m_deleteList.push_back(std::move(entry));
            } else {
                m_groups.Append(std::move(entry));
            }
        }
    } catch (...) {
        DestroyEntries();
        throw;
    }
    m_groups.SortAppended();
    return true;
}

bool CFileCatalog::Save() {
    const std::size_t count = m_groups.EntryCount() + m_deleteList.size();
    CFilesDatWriter writer(static_cast<std::uint32_t>(count));
    m_groups.ForEach([&](const CFileEntry& entry) { writer.Write(entry); });
    for (const auto& entry : m_deleteList) {
        writer.Write(*entry);
    }
    return WriteDataFileAtomically(m_path, writer.Bytes());
}

CFileEntry* CFileCatalog::GetFirst() {
    m_cursorGroup = 0;
    m_cursorIndex = 0;
    return NextFromCursor();
}

CFileEntry* CFileCatalog::GetNext() {
    return NextFromCursor();
}

CFileEntry* CFileCatalog::NextFromCursor() {
    while (m_cursorGroup < m_groups.GroupCount()) {
        CFolderGroups::Group& group = m_groups.GroupAt(m_cursorGroup);
        if (m_cursorIndex < group.size()) {
            if (m_work != nullptr) {
                ++m_work->entriesWalked;
            }
            return group[m_cursorIndex++].get();
        }
        ++m_cursorGroup;
        m_cursorIndex = 0;
    }
    return nullptr;
}

CFileEntry* CFileCatalog::FindFirstInFolder(std::uint32_t folderId) {
    CFolderGroups::Group* group = m_groups.Find(folderId);
    return group == nullptr || group->empty() ? nullptr : group->front().get();
}

CFileEntry* CFileCatalog::FindNextInFolder(const CFileEntry& entry) {
    CFolderGroups::Group* group = m_groups.Find(entry.m_dwFolderId);
    if (group == nullptr) {
        return nullptr;
    }
    // The entry itself when it is filed there; else (a copy) the first of the same id and name.
    auto found = std::find_if(group->begin(), group->end(),
                              [&](const auto& held) { return held.get() == &entry; });
    if (found == group->end()) {
        found = std::find_if(group->begin(), group->end(), [&](const auto& held) {
            return held->m_dwEntryId == entry.m_dwEntryId && held->m_strName == entry.m_strName;
        });
    }
    if (found == group->end() || std::next(found) == group->end()) {
        return nullptr;
    }
    return std::next(found)->get();
}

bool CFileCatalog::IsFileInCatalog(const std::string& nameOrPath, std::uint32_t type,
                                   int sourceStorage, int targetStorage) {
    return IsNameOnStorage(NameOnStorage(nameOrPath, type, sourceStorage, targetStorage),
                           targetStorage);
}

bool CFileCatalog::IsNameOnStorage(const std::string& name, int storage) {
    bool found = false;
    m_groups.ForEach([&](const CFileEntry& entry) {
        if (!found && entry.m_wStorage == storage) {
            found = EqualsNoCase(name, ComparedNameOn(entry, storage));
        }
    });
    if (m_work != nullptr) {
        m_work->entriesWalked += m_groups.EntryCount();
    }
    return found;
}

CFileEntry* CFileCatalog::AddInstalledEntry(std::uint16_t storage, std::uint32_t folderId,
                                            std::uint32_t date, std::uint32_t size,
                                            std::uint32_t creator, std::uint32_t type,
                                            std::uint16_t attributes, std::uint32_t aux,
                                            std::uint16_t aux16, const std::string& name,
                                            const std::string& path) {
    const std::unordered_multiset<std::uint32_t>& taken = TakenEntryIds();
    const auto id = DrawPcId([&](std::uint32_t candidate) { return taken.contains(candidate); });
    if (!id) {
        return nullptr;
    }
    CHeldEntry entry = CEntryArena::MakeSingle({});
    entry->m_wStorage = storage;
    entry->m_dwEntryId = *id;
    entry->m_dwFolderId = folderId;
    entry->m_dwDate = date;
    entry->m_dwSize = size;
    entry->m_dwCreator = creator;
    entry->m_dwType = type;
    entry->m_wAttributes = attributes;
    entry->m_dwAux = aux;
    entry->m_wAux = aux16;
    entry->m_strName = name;
    entry->m_strPath = path;
    entry->m_dwFlags = OV_ENTRY_NEW | (storage != 0 ? OV_ENTRY_TO_CARD : OV_ENTRY_TO_RAM);
    return File(std::move(entry));
}

const std::unordered_multiset<std::uint32_t>& CFileCatalog::TakenEntryIds() {
    if (!m_entryIds) {
        m_entryIds.emplace();
        const auto add = [&](const CFileEntry& entry) { m_entryIds->insert(entry.m_dwEntryId); };
        m_groups.ForEach(add);
        for (const auto& entry : m_deleteList) {
            add(*entry);
        }
        if (m_work != nullptr) {
            m_work->entryIdVisits += m_entryIds->size();
        }
    }
    return *m_entryIds;
}

void CFileCatalog::NoteEntryIdGone(std::uint32_t entryId) {
    if (!m_entryIds) {
        return;
    }
    if (const auto found = m_entryIds->find(entryId); found != m_entryIds->end()) {
        m_entryIds->erase(found);
    }
}

CFileEntry* CFileCatalog::File(CHeldEntry entry) {
    if (m_entryIds) {
        m_entryIds->insert(entry->m_dwEntryId);
    }
    CFileEntry* filed = m_groups.Insert(std::move(entry));
    m_deviceIds.Add(*filed);
    return filed;
}

CHeldEntry CFileCatalog::Unfile(const CFileEntry* entry) {
    CHeldEntry taken = m_groups.Take(entry);
    if (taken) {
        m_deviceIds.Remove(*taken);
        NoteEntryIdGone(taken->m_dwEntryId);
    }
    return taken;
}

bool CFileCatalog::AddEntryCopy(const CFileEntry& entry) {
    File(CEntryArena::MakeSingle(CFileEntry(entry)));
    return true;
}

void CFileCatalog::AppendEntryCopy(const CFileEntry& entry) {
    CHeldEntry copy = CEntryArena::MakeSingle(CFileEntry(entry));
    if (m_entryIds) {
        m_entryIds->insert(copy->m_dwEntryId);
    }
    m_deviceIds.Add(*copy);
    m_groups.Append(std::move(copy));
}

void CFileCatalog::FinishAppending() {
    m_groups.SortAppended();
}

void CFileCatalog::NoteRenamed(const CFileEntry& entry) {
    m_groups.MarkOutOfOrder(entry.m_dwFolderId);
}

CFileEntry* CFileCatalog::InsertIntoFolder(std::unique_ptr<CFileEntry> entry) {
    return File(CEntryArena::MakeSingle(std::move(*entry)));
}

std::unique_ptr<CFileEntry> CFileCatalog::RemoveFromFolder(CFileEntry* entry) {
    return HandOut(Unfile(entry));
}

void CFileCatalog::MoveToFolder(std::uint32_t folderId, CFileEntry* entry) {
    if (Refile(folderId, entry)) {
        Save();
    }
}

bool CFileCatalog::Refile(std::uint32_t folderId, CFileEntry* entry) {
    CHeldEntry taken = m_groups.Take(entry);
    if (!taken) {
        return false;
    }
    taken->m_dwFolderId = folderId;
    m_groups.Insert(std::move(taken))->MarkChanged(OV_ENTRY_CHANGED);
    return true;
}

std::vector<CFileEntry*> CFileCatalog::EntriesInFolder(std::uint32_t folderId) {
    std::vector<CFileEntry*> entries;
    if (CFolderGroups::Group* group = m_groups.Find(folderId)) {
        entries.reserve(group->size());
        for (const auto& entry : *group) {
            entries.push_back(entry.get());
        }
    }
    return entries;
}

void CFileCatalog::UnfileFolder(std::uint32_t folderId) {
    CFolderGroups::Group* group = m_groups.Find(folderId);
    if (group == nullptr || folderId == 0) {
        return;
    }
    CFolderGroups::Group entries = std::move(*group);
    m_groups.Remove(folderId);
    for (auto& entry : entries) {
        entry->m_dwFolderId = 0;
        entry->MarkChanged(OV_ENTRY_CHANGED);
        m_groups.Insert(std::move(entry));
    }
}

void CFileCatalog::MarkDeleted(CFileEntry* entry) {
    CHeldEntry taken = m_groups.Take(entry);
    if (!taken) {
        return;
    }
    m_deviceIds.Remove(*taken); // its entry id stays taken in the delete list
    taken->m_dwFlags = OV_ENTRY_DELETED;
    m_deleteList.push_back(std::move(taken));
}

std::vector<CHeldEntry> CFileCatalog::TakeInOrder(const std::vector<CFileEntry*>& entries) {
    std::unordered_map<const CFileEntry*, std::size_t> order;
    for (const CFileEntry* entry : entries) {
        order.emplace(entry, order.size());
    }
    std::vector<CHeldEntry> taken = m_groups.TakeAll({entries.begin(), entries.end()});
    std::sort(taken.begin(), taken.end(), [&](const CHeldEntry& a, const CHeldEntry& b) {
        return order.at(a.get()) < order.at(b.get());
    });
    return taken;
}

std::size_t CFileCatalog::RefileAll(std::uint32_t folderId,
                                    const std::vector<CFileEntry*>& entries) {
    std::vector<CHeldEntry> taken = TakeInOrder(entries);
    for (CHeldEntry& entry : taken) {
        entry->m_dwFolderId = folderId;
    }
    const std::vector<CFileEntry*> filed = m_groups.InsertAll(folderId, std::move(taken));
    for (CFileEntry* entry : filed) {
        entry->MarkChanged(OV_ENTRY_CHANGED);
    }
    return filed.size();
}

void CFileCatalog::MarkDeletedAll(const std::vector<CFileEntry*>& entries) {
    // The delete list keeps the order the entries were given in, as one call per entry leaves it.
    for (CHeldEntry& entry : TakeInOrder(entries)) {
        m_deviceIds.Remove(*entry);
        entry->m_dwFlags = OV_ENTRY_DELETED;
        m_deleteList.push_back(std::move(entry));
    }
}

CFileEntry* CFileCatalog::FindByDeviceId(std::uint32_t deviceId) {
    std::uint64_t visits = 0;
    CFileEntry* found = nullptr;
    if (!m_deviceIds.IsBuilt()) {
        m_deviceIds.Start();
        for (std::size_t group = 0; group < m_groups.GroupCount(); ++group) {
            for (const auto& entry : m_groups.GroupAt(group)) {
                m_deviceIds.Add(*entry);
                ++visits;
            }
        }
    }
    if (const std::optional<CFileEntry*> indexed = m_deviceIds.Find(deviceId)) {
        found = *indexed;
    } else {
        for (std::size_t group = 0; group < m_groups.GroupCount() && found == nullptr; ++group) {
            for (const auto& entry : m_groups.GroupAt(group)) {
                ++visits;
                if (entry->m_dwDeviceId == deviceId) {
                    found = entry.get();
                    break;
                }
            }
        }
    }
    if (m_work != nullptr) {
        m_work->deviceIdVisits += visits;
    }
    return found;
}

void CFileCatalog::RemoveByDeviceId(std::uint32_t deviceId) {
    if (CFileEntry* match = FindByDeviceId(deviceId)) {
        Unfile(match);
    }
}

void CFileCatalog::SetDeviceId(CFileEntry& entry, std::uint32_t deviceId) {
    m_deviceIds.Renumber(entry, deviceId);
}

void CFileCatalog::Update(CFileEntry& entry, const CFileEntry& from) {
    if (from.m_dwEntryId != entry.m_dwEntryId && m_entryIds) {
        NoteEntryIdGone(entry.m_dwEntryId);
        m_entryIds->insert(from.m_dwEntryId);
    }
    m_deviceIds.Renumber(entry, from.m_dwDeviceId);
    entry.CopyFrom(from);
}

void CFileCatalog::DiscardAll(const std::vector<const CFileEntry*>& entries) {
    for (const CHeldEntry& taken : m_groups.TakeAll(entries)) {
        m_deviceIds.Remove(*taken);
        NoteEntryIdGone(taken->m_dwEntryId);
    }
    const std::unordered_set<const CFileEntry*> wanted(entries.begin(), entries.end());
    std::erase_if(m_deleteList, [&](const CHeldEntry& deleted) {
        if (!wanted.contains(deleted.get())) {
            return false;
        }
        NoteEntryIdGone(deleted->m_dwEntryId);
        return true;
    });
}

std::vector<CFileEntry*>
CFileCatalog::PutBackAll(std::vector<std::pair<SEntryPlace, CFileEntry>> entries) {
    std::vector<std::pair<CFolderGroups::SPlace, CHeldEntry>> filed;
    std::vector<CFileEntry*> held;
    for (auto& [where, fields] : entries) {
        if (m_entryIds) {
            m_entryIds->insert(fields.m_dwEntryId);
        }
        CHeldEntry entry = CEntryArena::MakeSingle(std::move(fields));
        if (!where.bDeleted) {
            filed.emplace_back(where.place, std::move(entry));
            continue;
        }
        const std::size_t index = std::min<std::size_t>(where.place.dwIndex, m_deleteList.size());
        held.push_back(entry.get());
        m_deleteList.insert(m_deleteList.begin() + static_cast<std::ptrdiff_t>(index),
                            std::move(entry));
    }
    std::vector<CFileEntry*> put = m_groups.PutAll(std::move(filed));
    for (CFileEntry* entry : put) {
        m_deviceIds.Add(*entry);
    }
    put.insert(put.end(), held.begin(), held.end());
    return put;
}

void CFileCatalog::FreeDeleteList() {
    for (const auto& entry : m_deleteList) {
        NoteEntryIdGone(entry->m_dwEntryId);
    }
    m_deleteList.clear();
}

CFileEntry* CFileCatalog::DeleteListAt(std::size_t index) {
    return index < m_deleteList.size() ? m_deleteList[index].get() : nullptr;
}

std::unique_ptr<CFileEntry> CFileCatalog::TakeFromDeleteList(std::size_t index) {
    if (index >= m_deleteList.size()) {
        return nullptr;
    }
    CHeldEntry taken = std::move(m_deleteList[index]);
    NoteEntryIdGone(taken->m_dwEntryId);
    m_deleteList.erase(m_deleteList.begin() + static_cast<std::ptrdiff_t>(index));
    return HandOut(std::move(taken));
}

void CFileCatalog::ClearAll() {
    DestroyEntries();
    Save();
}

void CFileCatalog::DestroyEntries() {
    m_deviceIds.Forget();
    m_entryIds.reset();
    m_listing.Reset();
    m_groups.Clear();
    m_deleteList.clear();
    m_cursorGroup = 0;
    m_cursorIndex = 0;
}

std::unique_ptr<CFileEntry> CFileCatalog::HandOut(CHeldEntry held) {
    return held ? std::make_unique<CFileEntry>(std::move(*held)) : nullptr;
}

void CFileCatalog::CountWork(SCatalogWork* work) {
    m_work = work;
    m_groups.CountWork(work);
}

CFileCatalog* GetFileCatalog(const std::string& folder, bool create) {
    auto& open = OpenCatalog();
    if (open) {
        return open.get();
    }
    auto catalog = std::make_unique<CFileCatalog>(folder);
    if (!catalog->Load() && !create) {
        return nullptr;
    }
    open = std::move(catalog);
    return open.get();
}

CFileCatalog* FileCatalog() {
    return OpenCatalog().get();
}

bool ReleaseFileCatalog() {
    const std::unique_ptr<CFileCatalog> catalog = std::move(OpenCatalog());
    return catalog == nullptr || !catalog->IsLoaded() || catalog->Save();
}
