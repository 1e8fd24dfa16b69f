#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

class CDeferredFlush;

// The databases of the handheld's internal memory (ROM ones carry the read-only attribute):
// one Palm database file per database in the device's ram/ folder. A database is known by the
// name in its header, which is unique; the file name is made from it (characters that a file
// name cannot hold are written as %XX) and plays no other part.
class CRamStore : public IRamDatabases {
public:
    explicit CRamStore(std::string folder);

    const std::string& Folder() const { return m_strFolder; }

    // While a HotSync holds the device nothing else changes it, so from this call on the store
    // keeps what it has read of the folder and brings it up to date with its own Save and
    // Remove: each database file is read once. Should the folder's time change all the same,
    // the folder is read again. Save leaves the flush of what it writes to `flushes`, which the
    // holder flushes once for a batch.
    void HoldForHotSync(CDeferredFlush& flushes);

    // Every readable database, sorted by name. Files that cannot be read are left out and, when
    // problems is given, described there (one message naming the file each).
    std::vector<CRamDatabaseInfo> List(std::vector<std::string>* problems = nullptr) const override;
    std::optional<CRamDatabaseInfo> Find(const std::string& name) const override;
    // Whether a readable database of that type and creator is in the store; without a copy of
    // the listing while the directory is kept.
    bool Holds(std::uint32_t type, std::uint32_t creator) const;
    // Throws CPalmFileError when the file is damaged.
    std::optional<CPalmDatabase> Load(const std::string& name) const override;
    // Creates or replaces the database of that name, crash-safely. Throws CPalmFileError.
    void Save(const CPalmDatabase& db) const override;
    bool Remove(const std::string& name) const override;
    std::optional<CDatabaseSummary> Summarize(const std::string& name) const override;
    // The bytes of all databases except those in ROM.
    std::uint64_t UsedBytes() const;
    // Changes whenever what List answers may have changed (this store saved or removed a
    // database, or the folder was read again), so that a listing taken from it can be kept
    // until then. Meaningful only while the directory is kept.
    std::uint64_t Generation() const;

    // The file name a database of this name and kind is kept under.
    static std::string FileNameFor(const std::string& name, bool resource);
    // What the store knows of the database when its file at hostPath has that size.
    static CRamDatabaseInfo Describe(const CPalmDatabase& db, std::string hostPath,
                                     std::uint64_t size);

private:
    struct CReadDatabase {
        CPalmDatabase m_db;
        CRamDatabaseInfo m_info;
    };

    // Reads and parses one database file. Throws CPalmFileError naming it.
    static CReadDatabase Read(const std::string& path);
    // The database in the file its name gives (as Save names it), without reading the others.
    std::optional<CReadDatabase> FindByFileName(const std::string& name) const;

    // What List found, by database name, and the folder's change time when it was read. The
    // bytes the writable databases use are kept as entries come and go, so that a free-memory
    // check per installed file does not add up the whole RAM again.
    struct CDirectory {
        std::map<std::string, CRamDatabaseInfo> m_byName;
        std::vector<std::string> m_problems;
        std::int64_t m_llStamp = 0;
        std::uint64_t m_qwUsedBytes = 0;

        void Put(const std::string& name, const CRamDatabaseInfo& info);
        void Remove(const std::string& name);
    };

    std::vector<CRamDatabaseInfo> ReadFolder(std::vector<std::string>* problems) const;
    // The kept directory, read again when the folder changed behind the store's back; none
    // unless the store is held.
    const CDirectory* Directory() const;
    std::int64_t FolderStamp() const;
    // Brings the kept directory up to date after this store changed a database's file.
    void Note(const std::string& name, const std::optional<CRamDatabaseInfo>& info,
              bool wasFresh) const;

    std::string m_strFolder;
    CDeferredFlush* m_pHeldFlushes = nullptr; // the holder's, while held
    mutable std::optional<CDirectory> m_directory;
    mutable std::uint64_t m_qwGeneration = 0;
};
