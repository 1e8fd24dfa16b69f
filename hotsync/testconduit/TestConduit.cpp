// The entry points of the test conduit. OpenConduit reports the sync properties and runs the
// tour of Sync Manager calls; CfgConduit reports the configuration record and answers with
// ORVANE_TESTCONDUIT_CONFIG ("ACTION:KIND"), or writes nothing without it.
// ORVANE_TESTCONDUIT_RESULT forces OpenConduit's result; ORVANE_TESTCONDUIT_ERROR=TEXT makes it
// add TEXT to the HotSync log as an error entry; ORVANE_TESTCONDUIT_CRASH=1 makes it end the
// process while MemoDB is open with a change not yet written back.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "hotsync/syncmgr/ConduitInterface.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "hotsync/testconduit/CSyncCallTour.h"
#include "hotsync/testconduit/CTestConduitReport.h"
#include "palm/FourCharCode.h"

namespace {

// Leaves MemoDB open after a write and a purge: abort runs no destructors or exit handlers, so
// neither SmCloseDatabase nor SmUnregisterConduit gets called.
[[noreturn]] void CrashWithMemoDbOpen() {
    std::uint8_t handle = 0;
    SmOpenDatabase("MemoDB", 0, &handle, kSyncModeRead | kSyncModeWrite);
    std::uint8_t data[] = {'l', 'o', 's', 't'};
    SyncRecordBlock block{};
    block.dbHandle = handle;
    block.buffer = data;
    block.bufferCapacity = sizeof data;
    block.dataSize = sizeof data;
    SmWriteRecord(&block);
    SmPurgeAllRecords(handle);
    std::abort();
}

} // namespace

extern "C" {

std::int32_t GetConduitName(char* name, std::uint16_t capacity) {
    static const char kName[] = "Test Conduit";
    // sizeof counts the terminating zero: the name takes 13 bytes, and with room for 12 nothing is
    // written at all.
    if (name == nullptr || capacity < sizeof kName) {
        return -1;
    }
    std::memcpy(name, kName, sizeof kName);
    return 0;
}

std::uint32_t GetConduitVersion() {
    return 0x0103;
}

// No kind of information is offered, so the output arguments stay untouched.
std::int32_t GetConduitInfo(std::int32_t, const void*, void*, std::uint32_t*) {
    return kCondErrInfoTypeUnknown;
}

std::int32_t CfgConduit(std::int32_t kind, void* record, std::uint32_t* size) {
    // The span below takes its length from size, so a record of another length is turned away
    // before it is read.
    if (record == nullptr || size == nullptr || *size != ConfigRecordLayout::kSize ||
        kind != kCfgKindDefault) {
        return kCondErrNoInput;
    }
    const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(record), *size);
    const ConfigRecordFields fields = *DecodeConfigRecord(bytes);
    const CTestConduitReport report;
    report.Line("cfg version=" + std::to_string(fields.version) + " creator=" +
                PalmCodeText(fields.creator) + " user-id=" + std::to_string(fields.userId) +
                " user=" + fields.userName + " folder=" + fields.userFolder +
                " permanent=" + std::to_string(fields.permanentAction) +
                " temporary=" + std::to_string(fields.temporaryAction));
    // The answer goes into the caller's record in place; without the variable the record stays as
    // it came.
    if (const char* answer = std::getenv("ORVANE_TESTCONDUIT_CONFIG"); answer != nullptr) {
        // For 2:1, strtol stops at the colon with rest pointing to it, so 2 becomes the new action
        // and the text after the colon, 1, the preference kind.
        char* rest = nullptr;
        ConfigRecordLayout::kNewAction.Write(
            bytes, static_cast<std::int32_t>(std::strtol(answer, &rest, 10)));
        ConfigRecordLayout::kPreferenceKind.Write(
            bytes, static_cast<std::int32_t>(std::strtol(rest + 1, nullptr, 10)));
    }
    return 0;
}

std::int32_t ConfigureConduit(void*) {
    return -1;
}

std::int32_t OpenConduit(ConduitProgressFn progress, void* properties) {
    if (progress == nullptr || properties == nullptr) {
        return static_cast<std::int32_t>(kSyncErrGeneric);
    }
    const SyncPropertiesFields fields = *DecodeSyncProperties(
        {static_cast<const std::uint8_t*>(properties), SyncPropertiesLayout::kSize});
    const CTestConduitReport report;
    report.Line("open action=" + std::to_string(fields.action) + " folder=" + fields.folder +
                " creator=" + PalmCodeText(fields.creator) +
                " card=" + std::to_string(fields.card) + " type=" + PalmCodeText(fields.type));
    std::uint32_t handle = 0;
    // Without a registration nothing else runs: no tour, no log entry.
    if (report.Step("register", SmRegisterConduit(&handle)) != kSyncOk) {
        return static_cast<std::int32_t>(kSyncErrGeneric);
    }
    // It is enough that the variable is set; its value is not looked at.
    if (const char* crash = std::getenv("ORVANE_TESTCONDUIT_CRASH"); crash != nullptr) {
        CrashWithMemoDbOpen();
    }
    progress("Test conduit: touring the Sync Manager");
    std::uint32_t result = kSyncOk;
    // An action of doing nothing skips the tour but still logs a finished sync and unregisters.
    if (fields.action != kSyncActionDoNothing) {
        result = CSyncCallTour(report).Run();
    }
    // The entry is one of those SyncSessionErrors gathers; it leaves the result alone.
    if (const char* error = std::getenv("ORVANE_TESTCONDUIT_ERROR"); error != nullptr) {
        LogAddEntry(error, kLogActivityError, 0);
    }
    // Logged before the forced result is applied, so this entry tells how the tour went even when
    // the caller is given another result.
    LogAddEntry("Test Conduit", result == kSyncOk ? kLogActivitySyncDone : kLogActivitySyncFailed,
                0);
    report.Step("unregister", SmUnregisterConduit(handle));
    // Base 0 reads the prefix: 0x10 gives 16, 010 gives 8 and 10 gives 10.
    if (const char* forced = std::getenv("ORVANE_TESTCONDUIT_RESULT"); forced != nullptr) {
        result = static_cast<std::uint32_t>(std::strtoul(forced, nullptr, 0));
    }
    return static_cast<std::int32_t>(result);
}

} // extern "C"
