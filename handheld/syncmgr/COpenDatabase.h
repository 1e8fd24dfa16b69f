#pragma once

#include <cstdint>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/syncmgr/SyncManager.h"

// A database the conduit holds open during a HotSync: a copy in memory that the record calls
// work on and that is written back to the device when it is closed (or before the handheld
// application runs). Record calls on a resource database, and changes to a database in ROM or
// one opened without the write mode, are refused.
class COpenDatabase {
public:
    COpenDatabase(CPalmDatabase db, std::uint8_t mode);

    const std::string& Name() const { return m_db.m_strName; }
    const CPalmDatabase& Database() const { return m_db; }
    // Whether the copy differs from the device's file.
    bool IsChanged() const { return m_bChanged; }
    // The copy as it goes back to the device: modification date and number advanced.
    CPalmDatabase Committed(std::uint32_t now);
    // Takes what the device holds now (the handheld application may have changed the file);
    // the read position stays.
    void Replace(CPalmDatabase db);

    SyncResult ReadNextModified(SyncRecordBlock& block);
    SyncResult ReadByIndex(SyncRecordBlock& block) const;
    SyncResult Write(SyncRecordBlock& block);
    SyncResult Delete(const SyncRecordBlock& block);
    SyncResult PurgeAll();
    SyncResult ResetSyncFlags();
    SyncResult PurgeDeleted();

private:
    SyncResult CheckRecords() const;
    SyncResult CheckWritable() const;
    static SyncResult Fill(const CPalmRecord& record, std::size_t index, SyncRecordBlock& block);

    CPalmDatabase m_db;
    std::uint8_t m_bMode;
    bool m_bChanged = false;
    std::size_t m_nextModified = 0; // where ReadNextModified goes on
};
