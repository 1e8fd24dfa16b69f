#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalog/CCatalogListing.h"
#include "catalog/CDeviceIdIndex.h"
#include "catalog/CFileEntry.h"
#include "catalog/CFolderGroups.h"
#include "catalog/CListFilter.h"
#include "catalog/CatalogWork.h"

// The per-user catalog of handheld files in files.dat: the filed entries in one group per folder
// id, and the entries the user deleted in the delete list. One instance per process, reached
// through GetFileCatalog, FileCatalog and ReleaseFileCatalog below; single-threaded.
//
// The catalog owns every entry, in memory of its own (CEntryArena): an entry handed in is moved
// there, and one handed out is moved to an entry of the caller's. Pointers to entries stay valid
// until an operation destroys or hands out entries (RemoveFromFolder, TakeFromDeleteList,
// RemoveByDeviceId, FreeDeleteList, ClearAll, release). Operations that do not save change
// memory only; their changes reach the disk at the next save or at release.
//
// The catalog keeps indexes of its entries' record ids and entry ids, so a filed entry's
// m_dwDeviceId and m_dwEntryId change only through SetDeviceId and Update (or while the entry is
// out of the catalog).
class CFileCatalog {
public:
    explicit CFileCatalog(std::string folder);
    CFileCatalog(const CFileCatalog&) = delete;
    CFileCatalog& operator=(const CFileCatalog&) = delete;

    // Reads files.dat. False when the file cannot be opened; a damaged file throws
    // CArchiveException naming it, and leaves the catalog empty.
    bool Load();
    // Replaces files.dat crash-safely; false when it could not be written (the old file stays).
    bool Save();

    const std::string& FilePath() const { return m_path; }
    // Whether the catalog is written back when released.
    bool IsLoaded() const { return m_bLoaded; }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }

    // Every filed entry, group by group; one shared cursor, so iterations must not be nested.
    CFileEntry* GetFirst();
    CFileEntry* GetNext();
    CFileEntry* FindFirstInFolder(std::uint32_t folderId);
    // The entry after the given one in its folder group, or none when it is the last.
    CFileEntry* FindNextInFolder(const CFileEntry& entry);

    // Whether a filed entry on the target storage has the file name that the given name or path
    // would get there. Source storage -1 stands for a PC file.
    bool IsFileInCatalog(const std::string& nameOrPath, std::uint32_t type, int sourceStorage,
                         int targetStorage);
    // Whether a filed entry on the storage is compared there by this name (case-insensitive):
    // its name in RAM, the file name of its path on a card.
    bool IsNameOnStorage(const std::string& name, int storage);

    // A new entry for a file installed on the PC, filed (the caller saves it, once for a batch);
    // none when no id is left. The ids taken are gathered once and kept, so a batch of installs
    // costs each one its own work.
    CFileEntry* AddInstalledEntry(std::uint16_t storage, std::uint32_t folderId, std::uint32_t date,
                                  std::uint32_t size, std::uint32_t creator, std::uint32_t type,
                                  std::uint16_t attributes, std::uint32_t aux, std::uint16_t aux16,
                                  const std::string& name, const std::string& path);
    bool AddEntryCopy(const CFileEntry& entry);
    // Bulk filling: copies appended one after the other are put in name order by
    // FinishAppending, which gives what AddEntryCopy of each gives, without its quadratic
    // cost. The groups must not be read in between.
    void AppendEntryCopy(const CFileEntry& entry);
    void FinishAppending();
    // Tells the catalog that an entry's name was changed in place, so that its group may no
    // longer be in name order.
    void NoteRenamed(const CFileEntry& entry);
    CFileEntry* InsertIntoFolder(std::unique_ptr<CFileEntry> entry);
    // Takes the entry out of its group and hands it to the caller; none when it is not filed.
    std::unique_ptr<CFileEntry> RemoveFromFolder(CFileEntry* entry);
    void MoveToFolder(std::uint32_t folderId, CFileEntry* entry);
    // MoveToFolder without the save, for a batch that saves once at its end; false when the
    // entry is not filed.
    bool Refile(std::uint32_t folderId, CFileEntry* entry);
    // Refile of each entry in turn, with one pass over each group they leave and one merge into
    // the group they join; how many were filed.
    std::size_t RefileAll(std::uint32_t folderId, const std::vector<CFileEntry*>& entries);
    // The entries of a folder group in group order, for walks that change the entries they
    // visit (FindNextInFolder searches the group on every step).
    std::vector<CFileEntry*> EntriesInFolder(std::uint32_t folderId);
    void UnfileFolder(std::uint32_t folderId);
    void MarkDeleted(CFileEntry* entry);
    // MarkDeleted of each entry in turn, with one pass over each group that holds any of them
    // rather than a search of its group per entry; the entries not filed are passed over.
    void MarkDeletedAll(const std::vector<CFileEntry*>& entries);
    // The first filed entry, group by group, with this handheld record id; none when no entry
    // has it. Leaves the shared cursor alone. Found through an index made on the first call.
    CFileEntry* FindByDeviceId(std::uint32_t deviceId);
    void RemoveByDeviceId(std::uint32_t deviceId);
    // Gives an entry another handheld record id: a filed one, or any other (in the delete list,
    // a scratch).
    void SetDeviceId(CFileEntry& entry, std::uint32_t deviceId);
    // A filed entry takes the fields of another, which must be in the same folder.
    void Update(CFileEntry& entry, const CFileEntry& from);

    // Where an entry stands in files.dat: filed, at its place in the groups, or in the delete
    // list, which follows every group, at the index (place.dwIndex).
    struct SEntryPlace {
        bool bDeleted = false;
        CFolderGroups::SPlace place;
        auto operator<=>(const SEntryPlace&) const = default;
    };
    // Calls visit(entry, place) for every entry: the filed ones group by group, then the
    // delete list.
    template <typename Visit>
    void ForEachPlaced(Visit&& visit) {
        m_groups.ForEachPlaced([&](CFileEntry& entry, const CFolderGroups::SPlace& place) {
            visit(entry, SEntryPlace{false, place});
        });
        for (std::size_t index = 0; index < m_deleteList.size(); ++index) {
            visit(*m_deleteList[index], SEntryPlace{true, {0, static_cast<std::uint32_t>(index)}});
        }
    }
    // Takes the entries (found by identity, filed or in the delete list) out of the catalog and
    // destroys them, with one pass over each group that holds one and over the delete list.
    void DiscardAll(const std::vector<const CFileEntry*>& entries);
    // Puts entries with these fields back where they stood, as CFolderGroups::PutAll does; a
    // deleted one at its index of the delete list. The places in ascending order; the entries
    // as held, in that order.
    std::vector<CFileEntry*> PutBackAll(std::vector<std::pair<SEntryPlace, CFileEntry>> entries);

    std::size_t DeleteListCount() const { return m_deleteList.size(); }
    CFileEntry* DeleteListAt(std::size_t index);
    void FreeDeleteList();
    // Takes the entry at the index out of the delete list and hands it to the caller; none
    // when the index is out of range.
    std::unique_ptr<CFileEntry> TakeFromDeleteList(std::size_t index);
    // Destroys every entry and saves the empty catalog.
    void ClearAll();

    // The file list's queries.
    static bool Matches(const CListFilter& filter, const CFileEntry& entry) {
        return CCatalogListing::Matches(filter, entry);
    }
    int CountVisible(const CListFilter& filter) const { return m_listing.CountVisible(filter); }
    CFileEntry* GetVisibleAt(const CListFilter& filter, int row) {
        return m_listing.GetVisibleAt(filter, row);
    }
    void BuildFilteredList(const CListFilter& filter) { m_listing.BuildFilteredList(filter); }
    void ResetListing() { m_listing.Reset(); }
    void SortVisible(const CListFilter& filter, int direction, int key) {
        m_listing.SortVisible(filter, direction, key);
    }

    // Number of filed entries.
    std::size_t FiledCount() const { return m_groups.EntryCount(); }

    // Counts the work of the walks and indexes into `work` from now on (none: counts nothing);
    // it must outlive the catalog or the next call.
    void CountWork(SCatalogWork* work);

private:
    CFileEntry* NextFromCursor();
    void DestroyEntries();
    // Filing and taking out, with the indexes kept up to date.
    CFileEntry* File(CHeldEntry entry);
    CHeldEntry Unfile(const CFileEntry* entry);
    // The filed ones of the entries taken out of their groups, in the order given.
    std::vector<CHeldEntry> TakeInOrder(const std::vector<CFileEntry*>& entries);
    // An entry taken out, moved to one of the caller's.
    static std::unique_ptr<CFileEntry> HandOut(CHeldEntry held);
    void NoteEntryIdGone(std::uint32_t entryId);
    const std::unordered_multiset<std::uint32_t>& TakenEntryIds();

    std::string m_path;
    bool m_bLoaded = true;
    CFolderGroups m_groups;
    std::vector<CHeldEntry> m_deleteList;
    std::size_t m_cursorGroup = 0;
    std::size_t m_cursorIndex = 0;
    CCatalogListing m_listing{m_groups};
    CDeviceIdIndex m_deviceIds; // filed entries only
    // Filed and deleted entries' ids, from the first install on.
    std::optional<std::unordered_multiset<std::uint32_t>> m_entryIds;
    SCatalogWork* m_work = nullptr;
};

// The open catalog. When none is open, one is made for the folder and loaded: a file that cannot
// be opened gives none, or an empty catalog when create is set. A damaged file throws
// CArchiveException and no catalog is opened, so nothing overwrites it.
CFileCatalog* GetFileCatalog(const std::string& folder, bool create);
CFileCatalog* FileCatalog();
// Saves the open catalog when it was loaded, then destroys it; false when that save failed.
bool ReleaseFileCatalog();
