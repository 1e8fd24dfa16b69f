/*
 * Carries out conduits' calls on handheld databases: arguments and the table of open databases are
 * checked first, then the DLP work runs through m_link.Run, which gives the result. Open and
 * Create enter a handle in m_open and Close takes it out; calls on an open database look its entry
 * up by handle. The entry also keeps a record count and a modified record not yet handed over,
 * which the methods that change records adjust or drop so that later answers are not stale.
 */
#include "hotsync/syncmgr/CHandheldDatabases.h"

#include <cstring>

namespace {

// A database name from a conduit: NUL-terminated within the 32 bytes of the header field.
bool ReadName(const char* text, std::size_t capacity, std::string& name) {
    if (text == nullptr) {
        return false;
    }
    // strnlen gives capacity when it meets no NUL, so with the kPalmDbNameMax + 1 that
    // ClosedDatabaseName passes, an unterminated name fails the length test below.
    const std::size_t length = ::strnlen(text, capacity);
    if (length == 0 || length > kPalmDbNameMax) {
        return false;
    }
    name.assign(text, length);
    return true;
}

// Hands a record read to the conduit; kSyncErrBufferTooSmall when its buffer cannot take it.
SyncResult Fill(const CPalmRecord& record, std::uint16_t index, SyncRecordBlock& block) {
    // The fields and dataSize are set before the buffer is tested, so a conduit told
    // kSyncErrBufferTooSmall can see how much room the record needs.
    block.recordId = record.m_dwUniqueId;
    block.recordIndex = index;
    // A record's attribute byte also holds its category, in the kCategoryMask bits; the block
    // carries the two apart and Write joins them again.
    block.attributes = record.m_bAttributes & ~PalmRecAttr::kCategoryMask;
    block.category = record.Category();
    block.dataSize = static_cast<std::uint32_t>(record.m_data.size());
    if (record.m_data.empty()) {
        return kSyncOk;
    }
    if (block.buffer == nullptr || block.bufferCapacity < record.m_data.size()) {
        return kSyncErrBufferTooSmall;
    }
    std::memcpy(block.buffer, record.m_data.data(), record.m_data.size());
    return kSyncOk;
}

} // namespace

CHandheldDatabases::SOpen* CHandheldDatabases::Find(std::uint8_t handle) {
    const auto found = m_open.find(handle);
    return found == m_open.end() ? nullptr : &found->second;
}

bool CHandheldDatabases::IsOpen(const std::string& name) const {
    for (const auto& [handle, open] : m_open) {
        if (open.m_strName == name) {
            return true;
        }
    }
    return false;
}

SyncResult CHandheldDatabases::ClosedDatabaseName(const char* name, int card,
                                                  std::string& dbName) const {
    if (!ReadName(name, kPalmDbNameMax + 1, dbName)) {
        return kSyncErrBadArgument;
    }
    if (card != 0) {
        return kSyncErrNotFound; // only card 0 holds databases
    }
    return IsOpen(dbName) ? kSyncErrInUse : kSyncOk;
}

SyncResult CHandheldDatabases::Open(const char* name, int card, std::uint8_t mode,
                                    std::uint8_t& handle) {
    std::string dbName;
    if (SyncResult result = ClosedDatabaseName(name, card, dbName); result != kSyncOk) {
        return result;
    }
    if (m_open.size() >= kMaxOpen) {
        return kSyncErrTooMany;
    }
    std::uint8_t opened = 0;
    const SyncResult result =
        m_link.Run(dbName, [&] { opened = m_link.Dlp().OpenDb(dbName, mode); });
    if (result == kSyncOk) {
        // Both optionals start empty: RecordCount asks for the count when it is first wanted, and
        // no modified record waits.
        m_open[opened] = SOpen{dbName, std::nullopt, std::nullopt};
        handle = opened;
    }
    return result;
}

SyncResult CHandheldDatabases::Create(SyncCreateDbBlock& block) {
    CPalmDatabase header;
    if (!ReadName(block.name, sizeof block.name, header.m_strName) ||
        (block.flags & ~PalmDbAttr::kResource) != 0 || block.card != 0) {
        return kSyncErrBadArgument;
    }
    if (IsOpen(header.m_strName)) {
        return kSyncErrExists;
    }
    if (m_open.size() >= kMaxOpen) {
        return kSyncErrTooMany;
    }
    header.m_wAttributes = block.flags;
    header.m_wVersion = block.version;
    header.m_dwType = block.type;
    header.m_dwCreator = block.creator;
    std::uint8_t opened = 0;
    const SyncResult result =
        m_link.Run(header.m_strName, [&] { opened = m_link.Dlp().CreateDb(header); });
    if (result == kSyncOk) {
        // A database just made holds no records, so its count is known to be 0 without asking.
        m_open[opened] = SOpen{header.m_strName, 0, std::nullopt};
        block.dbHandle = opened;
    }
    return result;
}

SyncResult CHandheldDatabases::Close(std::uint8_t handle) {
    const SOpen* open = Find(handle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    // Copied because the erase destroys the entry `open` points to, while Run still needs the
    // name.
    const std::string name = open->m_strName;
    m_open.erase(handle); // closed for the conduit whatever the handheld answers
    return m_link.Run(name, [&] { m_link.Dlp().CloseDb(handle); });
}

SyncResult CHandheldDatabases::CloseAll() {
    SyncResult first = kSyncOk;
    while (!m_open.empty()) {
        // Close takes the entry out even when the handheld refuses, so each round shrinks m_open
        // and the loop ends. A failure does not keep the remaining databases from being closed.
        if (const SyncResult result = Close(m_open.begin()->first);
            result != kSyncOk && first == kSyncOk) {
            first = result;
        }
    }
    return first;
}

SyncResult CHandheldDatabases::Delete(const char* name, int card) {
    std::string dbName;
    if (SyncResult result = ClosedDatabaseName(name, card, dbName); result != kSyncOk) {
        return result;
    }
    bool deleted = false;
    const SyncResult result = m_link.Run(dbName, [&] { deleted = m_link.Dlp().DeleteDb(dbName); });
    // DeleteDb can return false without raising an error, and that becomes kSyncErrNotFound.
    return result == kSyncOk && !deleted ? kSyncErrNotFound : result;
}

SyncResult CHandheldDatabases::OnOpen(std::uint8_t handle,
                                      const std::function<void(SOpen&)>& calls) {
    SOpen* open = Find(handle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    // The callbacks update the entry after their DLP call. A failing call leaves the callback by
    // exception, so the kept count and pending record stay as they were.
    return m_link.Run(open->m_strName, [&] { calls(*open); });
}

SyncResult CHandheldDatabases::PurgeAll(std::uint8_t handle) {
    return OnOpen(handle, [&](SOpen& open) {
        m_link.Dlp().DeleteAllRecords(handle);
        open.m_recordCount = 0;
        open.m_pending.reset();
    });
}

SyncResult CHandheldDatabases::ResetSyncFlags(std::uint8_t handle) {
    return OnOpen(handle, [&](SOpen& open) {
        m_link.Dlp().ResetSyncFlags(handle);
        open.m_pending.reset(); // the modified records are read from the start again
    });
}

SyncResult CHandheldDatabases::PurgeDeleted(std::uint8_t handle) {
    return OnOpen(handle, [&](SOpen& open) {
        m_link.Dlp().CleanUpDatabase(handle);
        // The number of records cleaned up is not known here, so the count is forgotten instead of
        // adjusted.
        open.m_recordCount.reset();
        open.m_pending.reset();
    });
}

SyncResult CHandheldDatabases::ReadNextModified(SyncRecordBlock& block) {
    SyncResult filled = kSyncOk;
    const SyncResult result = OnOpen(block.dbHandle, [&](SOpen& open) {
        // A record that did not fit last time is offered again before another is read. With a
        // 256-byte buffer and a 600-byte record, the first call reports dataSize 600 and keeps the
        // record; a second call with 600 bytes of room gets the same one without a DLP read.
        if (!open.m_pending) {
            open.m_pending = m_link.Dlp().ReadNextModifiedRecord(block.dbHandle);
        }
        if (!open.m_pending) {
            filled = kSyncErrNotFound;
            return;
        }
        filled = Fill(open.m_pending->m_record, open.m_pending->m_wIndex, block);
        if (filled == kSyncOk) {
            open.m_pending.reset();
        }
    });
    // A failure of the link goes first; `filled` tells only of handing the record over.
    return result != kSyncOk ? result : filled;
}

SyncResult CHandheldDatabases::ReadByIndex(SyncRecordBlock& block) {
    SyncResult filled = kSyncOk;
    const SyncResult result = OnOpen(block.dbHandle, [&](SOpen&) {
        filled = Fill(m_link.Dlp().ReadRecordByIndex(block.dbHandle, block.recordIndex),
                      block.recordIndex, block);
    });
    return result != kSyncOk ? result : filled;
}

SyncResult CHandheldDatabases::Write(SyncRecordBlock& block) {
    // These tests also guard the copy below: dataSize stays within the buffer, and a null buffer
    // gets through only with dataSize 0, which makes an empty range.
    if (block.recordId > kPalmUniqueIdMax || block.category > PalmRecAttr::kCategoryMask ||
        block.dataSize > block.bufferCapacity || (block.dataSize > 0 && block.buffer == nullptr)) {
        return kSyncErrBadArgument;
    }
    return OnOpen(block.dbHandle, [&](SOpen& open) {
        CPalmRecord record;
        record.m_dwUniqueId = block.recordId;
        record.m_bAttributes = static_cast<std::uint8_t>(
            (block.attributes & ~PalmRecAttr::kCategoryMask) | block.category);
        record.m_data.assign(block.buffer, block.buffer + block.dataSize);
        const std::uint32_t written = m_link.Dlp().WriteRecord(block.dbHandle, record);
        // Id 0 stands for a new record, so only then does the count rise, and only when it is
        // known. The id the handheld answers with goes back to the conduit in block.recordId.
        if (block.recordId == 0 && open.m_recordCount) {
            ++*open.m_recordCount;
        }
        block.recordId = written;
    });
}

SyncResult CHandheldDatabases::DeleteRecord(const SyncRecordBlock& block) {
    return OnOpen(block.dbHandle, [&](SOpen& open) {
        m_link.Dlp().DeleteRecord(block.dbHandle, block.recordId);
        // The count is unsigned, so lowering it from 0 would wrap around to a huge number.
        if (open.m_recordCount && *open.m_recordCount > 0) {
            --*open.m_recordCount;
        }
        // Otherwise ReadNextModified would still hand over the record just deleted.
        if (open.m_pending && open.m_pending->m_record.m_dwUniqueId == block.recordId) {
            open.m_pending.reset();
        }
    });
}

SyncResult CHandheldDatabases::RecordCount(std::uint8_t handle, std::size_t& count) {
    count = 0;
    SOpen* open = Find(handle);
    if (open == nullptr) {
        return kSyncErrBadArgument;
    }
    SyncResult result = kSyncOk;
    if (!open->m_recordCount) {
        result = m_link.Run(open->m_strName,
                            [&] { open->m_recordCount = m_link.Dlp().ReadOpenDbInfo(handle); });
    }
    // After a failed question 0 is kept as the count. Later calls then answer 0 with kSyncOk and
    // no DLP call, until something forgets the count.
    if (!open->m_recordCount) {
        open->m_recordCount = 0; // asked once, as when it answers
    }
    count = *open->m_recordCount;
    return result;
}

void CHandheldDatabases::ForgetWhatIsKept() {
    for (auto& [handle, open] : m_open) {
        open.m_recordCount.reset();
    }
}
