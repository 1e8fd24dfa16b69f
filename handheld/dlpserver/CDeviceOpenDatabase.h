#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "handheld/dlpserver/CHandheldClock.h"
#include "handheld/pdb/CPalmDatabase.h"

// A database a desktop holds open on the simulated handheld: a copy in memory that its calls
// read and change, saved to the RAM store when it is closed (or before an application on the
// handheld runs). These are the handheld's rules of a database's entries, whichever call comes:
//
// - Records: writing id 0 makes a record with a new id; an id the database does not hold makes
//   a record with that id (ids are 24-bit). A record keeps the attributes written (deleted,
//   modified, secret; busy belongs to the handheld) and its category.
// - Modified and deleted marks: the "next" reads go through the records that pass, in order,
//   from the database's cursor, which each read moves past the record it answered with;
//   deleting a record before the cursor keeps the reading in step. CleanUp drops the records
//   marked deleted, ResetSyncFlags clears the modified marks (and the application block's);
//   both start the reading over, and one that finds nothing to change leaves the database as
//   it was, so it is not saved.
// - Every change of the entries is stamped with the handheld's time and a new modification
//   number, as its data manager stamps them; a new database is made at the handheld's time.
// - Changes need the write mode. Record calls on a resource database and resource calls on a
//   record database are refused ("bad parameter"). Records, resources and blocks hold 64 KB, a
//   database 65,535 entries ("limit exceeded").
//
// Refusals end the call with a DLP error (FailDlpCall). A change that makes the database larger
// first asks `fits`, so that the caller can refuse it beyond the room left.
class CDeviceOpenDatabase {
public:
    // Asked with the database's size after a change, before the change; throws to refuse it.
    using FitCheck = std::function<void(std::uint64_t newBytes)>;

    // A database the store holds, opened in a DLP open mode, or one created (read and write,
    // saved when closed even if left empty).
    CDeviceOpenDatabase(CPalmDatabase db, std::uint8_t mode, bool created,
                        const CHandheldClock& clock);

    const CPalmDatabase& Database() const { return m_db; }
    const std::string& Name() const { return m_db.m_strName; }
    // The name the store keeps it under (SetDBInfo may rename it); empty for a new database.
    const std::string& StoredName() const { return m_strStoredName; }
    // Whether the copy differs from what the store holds.
    bool IsChanged() const { return m_bChanged; }
    // The database's file size as it is now, and that of the stored one it replaces.
    std::uint64_t Bytes() const { return m_qwBytes; }
    std::uint64_t StoredBytes() const { return m_qwStored; }

    const CPalmRecord& RecordAt(std::size_t index) const;
    // The index of the record with that id, or the record count when there is none.
    std::size_t IndexOf(std::uint32_t id) const;
    // The index of the next record from the cursor on that passes ("not found" when none is
    // left, the cursor then at the end); the cursor moves past it.
    std::size_t ReadNext(const std::function<bool(const CPalmRecord&)>& passes);
    void ResetCursor() { m_next = 0; }

    // The record's id.
    std::uint32_t WriteRecord(std::uint32_t id, std::uint8_t attributes, std::uint8_t category,
                              std::vector<std::uint8_t> data, const FitCheck& fits);
    void DeleteRecord(std::uint32_t id);
    void DeleteAllRecords();
    void DeleteCategory(std::uint8_t category);
    void MoveCategory(std::uint8_t from, std::uint8_t to);
    void CleanUp();
    void ResetSyncFlags();
    void WriteResource(CPalmResource resource, const FitCheck& fits);
    void DeleteResource(std::uint32_t type, std::uint16_t id);
    void DeleteAllResources();
    void WriteBlock(bool sortBlock, std::vector<std::uint8_t> data, const FitCheck& fits);
    // SetDBInfo: the header's name, attributes, version, codes and dates as change leaves them.
    void ChangeHeader(const std::function<void(CPalmDatabase&)>& change);

    // The store holds the copy now.
    void Saved();
    // Takes what the store holds now (an application on the handheld may have changed it); the
    // cursor stays.
    void Replace(CPalmDatabase db);

    // The file size of a database as its writer lays it out.
    static std::uint64_t FileSize(const CPalmDatabase& db);

private:
    void RequireKind(bool records) const;
    void RequireWriteMode() const;
    void RequireWritable(bool records) const;
    // The entries changed: the handheld's time and a new modification number.
    void Stamp();
    // Applies a change of the file size after `fits` allowed it.
    void Grow(std::uint64_t newBytes, const FitCheck& fits);
    // Drops the records that match, keeping the cursor on the record it stood before.
    std::size_t EraseRecords(const std::function<bool(const CPalmRecord&)>& matches);

    CPalmDatabase m_db;
    std::uint8_t m_bMode;
    const CHandheldClock& m_clock;
    std::string m_strStoredName;
    bool m_bChanged;
    std::uint64_t m_qwBytes;
    std::uint64_t m_qwStored;
    std::size_t m_next = 0; // the record index the "next" reads go on from
};
