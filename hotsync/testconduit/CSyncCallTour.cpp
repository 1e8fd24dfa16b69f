/*
 * Tours the Sync Manager calls on the open session and sums the answers up in one result. Checked
 * results pass through Expect, which reports the step and sets m_bFailed on an unexpected answer;
 * Run turns that flag into its return value. A failed step does not stop the later parts, though a
 * part that gets no database handle returns early. WriteOwnDatabase has to run before
 * CleanOwnDatabase, which reopens the database it leaves behind.
 */
#include "hotsync/testconduit/CSyncCallTour.h"

#include <cstring>
#include <vector>

#include "handheld-interface/OrvaneApp.h"
#include "hotsync/syncmgr/SyncManager.h"

namespace {

constexpr const char* kOwnDb = "TestConduitDB";
constexpr const char* kScratchDb = "TestConduitScratch";
constexpr std::uint32_t kOwnCreator = 0x54436474; // 'TCdt'
constexpr std::uint32_t kDataType = 0x44415441;   // 'DATA'
constexpr std::uint8_t kOpenMode = kSyncModeRead | kSyncModeWrite | kSyncModeExclusive;
constexpr std::uint16_t kBufferSize = 10240;

// The block only points into buffer, so the vector must outlive it and keep its size. That size
// has to fit 16 bits, as kBufferSize (10240) does.
SyncRecordBlock Block(std::uint8_t handle, std::vector<std::uint8_t>& buffer) {
    SyncRecordBlock block{};
    block.dbHandle = handle;
    block.buffer = buffer.data();
    block.bufferCapacity = static_cast<std::uint16_t>(buffer.size());
    return block;
}

std::uint32_t CreateDb(const char* name, std::uint8_t& handle) {
    SyncCreateDbBlock create{};
    create.creator = kOwnCreator;
    create.type = kDataType;
    // The zeroed block and the size less one keep the name terminated even when it is cut.
    std::strncpy(create.name, name, sizeof create.name - 1);
    const std::uint32_t result = SmCreateDatabase(&create);
    handle = create.dbHandle;
    return result;
}

// An id of 0 asks for a new record, whose id comes back through newId. dataSize counts the text
// alone, not the padding, so the text must not be longer than kBufferSize.
std::uint32_t WriteText(std::uint8_t handle, std::uint32_t id, const std::string& text,
                        std::uint32_t& newId) {
    std::vector<std::uint8_t> buffer(text.begin(), text.end());
    buffer.resize(kBufferSize);
    SyncRecordBlock block = Block(handle, buffer);
    block.recordId = id;
    block.dataSize = static_cast<std::uint32_t>(text.size());
    const std::uint32_t result = SmWriteRecord(&block);
    newId = block.recordId;
    return result;
}

} // namespace

bool CSyncCallTour::Expect(const std::string& step, std::uint32_t result,
                           std::uint32_t expected) const {
    m_report.Step(step, result);
    if (result != expected) {
        // Never cleared again, so one unexpected answer fails the whole tour.
        m_bFailed = true;
    }
    return result == expected;
}

int CSyncCallTour::CountRecords(std::uint8_t handle, bool modifiedOnly) const {
    std::vector<std::uint8_t> buffer(kBufferSize);
    int count = 0;
    for (std::uint16_t index = 0;; ++index) {
        SyncRecordBlock block = Block(handle, buffer);
        block.recordIndex = index;
        const std::uint32_t result =
            modifiedOnly ? SmReadNextModifiedRecord(&block) : SmReadRecordByIndex(&block);
        if (result != kSyncOk) {
            // Running out of records is the expected end: with 3 records, the fourth read must
            // answer kSyncErrNotFound. Another error ends the count too, but fails the tour.
            Expect(modifiedOnly ? "read-modified-end" : "read-index-end", result, kSyncErrNotFound);
            return count;
        }
        ++count;
    }
}

void CSyncCallTour::ReadOrvaneDb() const {
    std::uint8_t handle = 0;
    if (!Expect("open OrvaneDB", SmOpenDatabase(OrvaneApp::kOrvaneDb, 0, &handle, kOpenMode),
                kSyncOk)) {
        return;
    }
    m_report.Line("modified-records " + std::to_string(CountRecords(handle, true)));
    m_report.Line("records " + std::to_string(CountRecords(handle, false)));
    Expect("close OrvaneDB", SmCloseDatabase(handle), kSyncOk);
}

void CSyncCallTour::WriteOwnDatabase() const {
    SmDeleteDatabase(kOwnDb, 0); // left by an earlier HotSync
    std::uint8_t handle = 0;
    if (!Expect("create", CreateDb(kOwnDb, handle), kSyncOk)) {
        return;
    }
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t same = 0;
    Expect("write-new", WriteText(handle, 0, "first record", first), kSyncOk);
    Expect("write-new", WriteText(handle, 0, "second record", second), kSyncOk);
    Expect("write-existing", WriteText(handle, first, "first record, changed", same), kSyncOk);
    // New records must get ids of their own, the first one not 0, and a write to an existing
    // record must keep its id.
    m_report.Line("new-ids " + std::string(first != 0 && second != first && same == first
                                               ? "distinct"
                                               : "WRONG"));
    std::vector<std::uint8_t> buffer(kBufferSize);
    SyncRecordBlock remove = Block(handle, buffer);
    remove.recordId = second;
    Expect("delete-record", SmDeleteRecord(&remove), kSyncOk);
    SyncRecordBlock read = Block(handle, buffer);
    // With the second record deleted, index 0 is the changed first record and index 1 is past the
    // end.
    read.recordIndex = 0;
    Expect("read-index", SmReadRecordByIndex(&read), kSyncOk);
    m_report.Line("record-0 " +
                  std::string(reinterpret_cast<const char*>(buffer.data()), read.dataSize));
    read.recordIndex = 1;
    Expect("read-past-end", SmReadRecordByIndex(&read), kSyncErrNotFound);
    Expect("close", SmCloseDatabase(handle), kSyncOk);
}

void CSyncCallTour::CleanOwnDatabase() const {
    std::uint8_t handle = 0;
    if (!Expect("reopen", SmOpenDatabase(kOwnDb, 0, &handle, kOpenMode), kSyncOk)) {
        return;
    }
    // Neither result is checked here; the read below tests the effect, as no record may count as
    // modified any longer.
    SmResetSyncFlags(handle);
    SmPurgeDeletedRecords(handle);
    std::vector<std::uint8_t> buffer(kBufferSize);
    SyncRecordBlock block = Block(handle, buffer);
    Expect("read-modified-after-cleanup", SmReadNextModifiedRecord(&block), kSyncErrNotFound);
    Expect("close", SmCloseDatabase(handle), kSyncOk);
}

void CSyncCallTour::PurgeScratchDatabase() const {
    SmDeleteDatabase(kScratchDb, 0);
    std::uint8_t handle = 0;
    if (!Expect("create-scratch", CreateDb(kScratchDb, handle), kSyncOk)) {
        return;
    }
    std::uint32_t id = 0;
    WriteText(handle, 0, "scratch", id);
    // The purge must leave nothing at index 0, which the zeroed block asks for below.
    Expect("purge-all", SmPurgeAllRecords(handle), kSyncOk);
    std::vector<std::uint8_t> buffer(kBufferSize);
    SyncRecordBlock block = Block(handle, buffer);
    Expect("read-after-purge", SmReadRecordByIndex(&block), kSyncErrNotFound);
    Expect("close", SmCloseDatabase(handle), kSyncOk);
    Expect("delete-scratch", SmDeleteDatabase(kScratchDb, 0), kSyncOk);
}

void CSyncCallTour::FindApplications() const {
    SyncFoundDb found{};
    std::string names;
    std::uint8_t searchFlags = kSyncFindNewSearch;
    while (SyncFindDbByTypeCreator(kSyncFindRam | kSyncFindRom, searchFlags, 0x6170706C, 0,
                                   &found) == kSyncOk) {
        names += (names.empty() ? "" : ",") + std::string(found.name);
        // Flags of 0 continue the search; with kSyncFindNewSearch kept, each call would start over
        // and the loop would not end.
        searchFlags = 0;
    }
    m_report.Line("applications " + names);
}

std::uint32_t CSyncCallTour::Run() const {
    SyncRemoteCallBlock scan{};
    scan.creator = OrvaneApp::kCreator;
    scan.type = OrvaneApp::kType;
    scan.actionCode = AppAction::kFileScan;
    Expect("remote-scan", SyncCallRemoteModule(&scan), kSyncOk);
    std::uint8_t handle = 0;
    // Here the failure to open is the expected answer.
    Expect("open-absent", SmOpenDatabase("NoSuchDB", 0, &handle, kOpenMode), kSyncErrNotFound);
    ReadOrvaneDb();
    WriteOwnDatabase();
    CleanOwnDatabase();
    PurgeScratchDatabase();
    FindApplications();
    return m_bFailed ? kSyncErrGeneric : kSyncOk;
}
