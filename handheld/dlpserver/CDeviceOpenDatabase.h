#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"

// A database a desktop holds open on the simulated handheld: a copy in memory that its calls
// read and change, saved to the RAM store when it is closed (or before an application on the
// handheld runs). These are the handheld's rules of a database's entries, whoever calls:
//
// - Records: writing id 0 makes a record with a new id; an id the database does not hold makes
//   a record with that id. A record keeps the attributes written (deleted, modified, secret;
//   busy belongs to the handheld) and its category.
// - Modified and deleted marks: ReadNextModified goes through the records marked either way, in
//   order, from where it left off; deleting a record keeps that reading in step.
// - Housekeeping: ResetSyncFlags clears the modified marks, CleanUp drops the records marked
//   deleted; both start the modified reading over. A call that finds nothing to change leaves
//   the database unchanged, so it is not saved.
// - Changes need the write mode; records calls on a resource database and resource calls on a
//   record database are refused. Records, resources and blocks hold 64 KB at most, a database
//   65,535 entries.
//
// Refusals end the call with a DLP error (FailDlpCall). Every change first asks `fits` whether
// the database may grow to its new size, so the caller can refuse writes beyond the room left.
class CDeviceOpenDatabase {
public:
    // Asked with the database's size after a change, before the change; throws to refuse it.
    using FitCheck = std::function<void(std::uint64_t newBytes)>;

    // A database the store holds, opened in a DLP open mode, or one created (read and write,
    // saved when closed even if left empty).
    CDeviceOpenDatabase(CPalmDatabase db, std::uint8_t mode, bool created);

    const CPalmDatabase& Database() const { return m_db; }
    const std::string& Name() const { return m_db.m_strName; }
    // Whether the copy differs from what the store holds.
    bool IsChanged() const { return m_bChanged; }
    // The database's file size as it is now, and that of the stored one it replaces.
    std::uint64_t Bytes() const { return m_qwBytes; }
    std::uint64_t StoredBytes() const { return m_qwStored; }

    // The index of the next record marked modified or deleted ("not found" when none is left).
    std::size_t ReadNextModified();
    const CPalmRecord& RecordAt(std::size_t index) const;
    // The record's id.
    std::uint32_t WriteRecord(std::uint32_t id, std::uint8_t attributes, std::uint8_t category,
                              std::vector<std::uint8_t> data, const FitCheck& fits);
    void DeleteRecord(std::uint32_t id);
    void DeleteAllRecords();
    void ResetSyncFlags();
    void CleanUp();
    void WriteResource(CPalmResource resource, const FitCheck& fits);
    void WriteBlock(bool sortBlock, std::vector<std::uint8_t> data, const FitCheck& fits);

    // The copy as it goes to the store: when it changed, its modification date becomes `now`
    // and its modification number one more (a new database is made `now`).
    const CPalmDatabase& Committed(std::uint32_t now);
    // The store holds the copy now.
    void Saved();
    // Takes what the store holds now (an application on the handheld may have changed it); the
    // modified reading goes on from where it was.
    void Replace(CPalmDatabase db);

    // The file size of a database as its writer lays it out.
    static std::uint64_t FileSize(const CPalmDatabase& db);

private:
    void RequireKind(bool records) const;
    void RequireWriteMode() const;
    void RequireWritable(bool records) const;
    // Applies a change of the file size after `fits` allowed it.
    void Grow(std::uint64_t newBytes, const FitCheck& fits);

    CPalmDatabase m_db;
    std::uint8_t m_bMode;
    bool m_bChanged;
    bool m_bNew;
    std::uint64_t m_qwBytes;
    std::uint64_t m_qwStored;
    std::size_t m_nextModified = 0;
};
