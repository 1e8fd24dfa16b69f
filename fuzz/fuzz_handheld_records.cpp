// Hands arbitrary bytes to the sync stages as a record of their handheld database, the way the
// Sync Manager delivers it, both as the only record of a full read and as a modified record.
// The first byte picks the stage and the sync action. Whatever the record holds, the stage must
// neither read past it nor fail in any way other than by its result.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "conduit/stages/CFileSync.h"
#include "conduit/stages/CFolderSync.h"
#include "conduit/stages/CPrefSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"

namespace {

// A handheld with one database of one record, whatever its name.
class COneRecordHandheld : public ISyncManager {
public:
    explicit COneRecordHandheld(std::span<const std::uint8_t> record)
        : m_record(record.begin(), record.end()) {}

    SyncResult Register(std::uint32_t* handle) override {
        *handle = 1;
        return kSyncOk;
    }
    SyncResult Unregister(std::uint32_t) override { return kSyncOk; }
    SyncResult OpenDatabase(const char*, int, std::uint8_t* handle, std::uint8_t) override {
        *handle = 1;
        return kSyncOk;
    }
    SyncResult CreateDatabase(SyncCreateDbBlock* block) override {
        block->dbHandle = 1;
        return kSyncOk;
    }
    SyncResult CloseDatabase(std::uint8_t) override { return kSyncOk; }
    SyncResult DeleteDatabase(const char*, int) override { return kSyncOk; }
    SyncResult PurgeAllRecords(std::uint8_t) override { return kSyncOk; }
    SyncResult ResetSyncFlags(std::uint8_t) override {
        m_bModifiedRead = false;
        return kSyncOk;
    }
    SyncResult PurgeDeletedRecords(std::uint8_t) override { return kSyncOk; }
    SyncResult ReadNextModifiedRecord(SyncRecordBlock* block) override {
        if (m_bModifiedRead) {
            return kSyncErrNotFound;
        }
        m_bModifiedRead = true;
        return Deliver(block, kSyncRecordModified);
    }
    SyncResult ReadRecordByIndex(SyncRecordBlock* block) override {
        return block->recordIndex == 0 ? Deliver(block, 0) : kSyncErrNotFound;
    }
    SyncResult WriteRecord(SyncRecordBlock* block) override {
        if (block->dataSize > block->bufferCapacity) {
            std::abort(); // a record packed past its buffer
        }
        return kSyncOk;
    }
    SyncResult DeleteRecord(SyncRecordBlock*) override { return kSyncOk; }
    SyncResult CallRemoteModule(SyncRemoteCallBlock*) override { return kSyncOk; }
    SyncResult FindDbByTypeCreator(std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t,
                                   SyncFoundDb*) override {
        return kSyncErrNotFound;
    }
    void LogAddEntry(const char*, int, int) override {}

private:
    SyncResult Deliver(SyncRecordBlock* block, std::uint8_t attributes) {
        if (m_record.size() > block->bufferCapacity) {
            return kSyncErrBufferTooSmall;
        }
        block->recordId = 0x123;
        block->attributes = attributes;
        block->dataSize = static_cast<std::uint32_t>(m_record.size());
        std::memcpy(block->buffer, m_record.data(), m_record.size());
        return kSyncOk;
    }

    std::vector<std::uint8_t> m_record;
    bool m_bModifiedRead = false;
};

const std::string& UserFolder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "fuzz_handheld_records";
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

template <class TStage>
void RunStage(COneRecordHandheld& handheld, std::int32_t action) {
    TStage(handheld, CSyncProperties::Make(action, UserFolder())).Run();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    COneRecordHandheld handheld({data + 1, size - 1});
    const std::int32_t action =
        (data[0] & 0x10) != 0 ? kSyncActionHandheldOverwrites : kSyncActionSynchronize;
    switch (data[0] % 3) {
    case 0:
        RunStage<CFileSync>(handheld, action);
        break;
    case 1:
        RunStage<CFolderSync>(handheld, action);
        break;
    default:
        RunStage<CPrefSync>(handheld, action);
        break;
    }
    return 0;
}
