#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "handheld-interface/COrvaneRecord.h"
#include "handheld/app/COrvaneFileIndex.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

// OrvaneDB as the handheld application keeps it: one record per file, found by its record id
// (the desktop's device id) or by the file's place (storage and database name in RAM, storage
// and card path on a card). Every change marks the record modified; a file that is gone leaves
// its record marked deleted until the HotSync's housekeeping removes it.
class COrvaneCatalog {
public:
    using CEntry = std::pair<std::uint32_t, COrvaneRecord>;

    // Loads OrvaneDB, or starts an empty one. Throws CPalmFileError.
    explicit COrvaneCatalog(const IRamDatabases& ram);
    void Save();

    // Records that are not marked deleted and can be read, in record order.
    std::vector<CEntry> Live() const;
    std::optional<COrvaneRecord> Get(std::uint32_t recordId) const;
    std::optional<std::uint32_t> FindFile(std::uint16_t storage, const std::string& key) const;
    // A file on card `storage` by its file name alone, wherever it lies on the card.
    std::optional<std::uint32_t> FindCardFileNamed(std::uint16_t storage,
                                                   const std::string& name) const;

    // Gives the record new contents, marked modified when they differ. Another live record for
    // the same file is marked deleted, so each file has one record.
    void Put(std::uint32_t recordId, const COrvaneRecord& record);
    // A new record for a file; none when OrvaneDB holds the most records it can (HasRoom).
    std::optional<std::uint32_t> Add(const COrvaneRecord& record);
    // Whether a record can be added: OrvaneDB holds at most kPalmEntryMax, those marked deleted
    // included until the HotSync's housekeeping removes them.
    bool HasRoom() const;
    void MarkDeleted(std::uint32_t recordId);
    // Marks a live record modified even though its contents stay, so that a conduit reads it.
    void MarkModified(std::uint32_t recordId);

    // The rescan: every file found gets its record (kept with its id, entry id and folder when
    // the file was known, new otherwise); records of files not found are marked deleted. Answers
    // the new files, in the order found, that found no room: the known files keep their
    // records, so the same files stay catalogued from one HotSync to the next.
    std::vector<COrvaneRecord> Reconcile(const std::vector<COrvaneRecord>& found);

    // Keeps, in the application block, the fingerprint of the files the catalog now lists
    // (CFileScanner::Fingerprint) with its count of live records; none drops it.
    void SetFingerprint(std::optional<std::uint64_t> fingerprint);
    // Whether OrvaneDB, as summarized, lists the files of that fingerprint: it kept that
    // fingerprint and holds as many records as were live then.
    static bool Lists(const CDatabaseSummary& summary, std::uint64_t fingerprint);

    // The key that tells files apart within a storage place.
    static const std::string& KeyOf(const COrvaneRecord& record);

    // Records decoded so far: the work the catalog cost.
    std::uint64_t RecordsDecoded() const { return m_decoded; }

private:
    // The record's contents; none when they cannot be read.
    std::optional<COrvaneRecord> Decode(const CPalmRecord& record) const;
    // The live records by file, and the card files by storage and file name: read on the first
    // need and kept up to date from then on.
    struct CIndexes {
        COrvaneFileIndex m_files;
        COrvaneFileIndex m_cardNames;
        void Set(std::uint32_t recordId, const COrvaneRecord& file);
        void Remove(std::uint32_t recordId);
    };
    const CIndexes& Indexes() const;
    // Of the records, the first in record order, should a damaged OrvaneDB hold several.
    std::optional<std::uint32_t> FirstInRecordOrder(const std::vector<std::uint32_t>& ids) const;

    // Writes the record's contents, marked modified when they differ; no other record is
    // looked at (the rescan has made the files' keys unique already).
    void Store(std::uint32_t recordId, const COrvaneRecord& record);
    // A new record, marked deleted until Store gives it contents.
    std::uint32_t NewRecord();

    const IRamDatabases& m_ram;
    CPalmDatabase m_db;
    bool m_bChanged = false;
    mutable std::optional<CIndexes> m_indexes;
    mutable std::uint64_t m_decoded = 0;
};
