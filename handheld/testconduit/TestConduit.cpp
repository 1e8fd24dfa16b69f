// The entry points of the test conduit. OpenConduit reports the sync properties and runs the
// tour of Sync Manager calls; CfgConduit reports the configuration record and answers with
// ORVANE_TESTCONDUIT_CONFIG ("ACTION:KIND"), or writes nothing without it.
// ORVANE_TESTCONDUIT_RESULT forces OpenConduit's result; ORVANE_TESTCONDUIT_CRASH=1 makes it
// end the process while MemoDB is open with a change not yet written back.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "handheld/syncmgr/SyncManager.h"
#include "handheld/testconduit/CSyncCallTour.h"
#include "handheld/testconduit/CTestConduitReport.h"

namespace {

std::int32_t ReadLe32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return static_cast<std::int32_t>(value);
}

void WriteLe32(std::uint8_t* bytes, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

std::string Text(const std::uint8_t* bytes, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, ::strnlen(text, size));
}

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

std::string Code(std::int32_t value) {
    const auto code = static_cast<std::uint32_t>(value);
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
            static_cast<char>(code >> 8), static_cast<char>(code)};
}

} // namespace

using ConduitProgressFn = void (*)(const char* text);

extern "C" {

__attribute__((visibility("default"))) std::int32_t GetConduitName(char* name,
                                                                   std::uint16_t capacity) {
    static const char kName[] = "Test Conduit";
    if (name == nullptr || capacity < sizeof kName) {
        return -1;
    }
    std::memcpy(name, kName, sizeof kName);
    return 0;
}

__attribute__((visibility("default"))) std::uint32_t GetConduitVersion() {
    return 0x0103;
}

__attribute__((visibility("default"))) std::int32_t GetConduitInfo(std::int32_t, const void*, void*,
                                                                   std::uint32_t*) {
    return 0x1070;
}

__attribute__((visibility("default"))) std::int32_t CfgConduit(std::int32_t kind, void* record,
                                                               std::uint32_t* size) {
    if (record == nullptr || size == nullptr || *size != 352 || kind != 0) {
        return 0x1074;
    }
    auto* bytes = static_cast<std::uint8_t*>(record);
    const CTestConduitReport report;
    report.Line(
        "cfg version=" + std::to_string(ReadLe32(bytes)) + " creator=" + Code(ReadLe32(bytes + 8)) +
        " user-id=" + std::to_string(ReadLe32(bytes + 12)) + " user=" + Text(bytes + 16, 64) +
        " folder=" + Text(bytes + 80, 256) + " permanent=" + std::to_string(ReadLe32(bytes + 336)) +
        " temporary=" + std::to_string(ReadLe32(bytes + 340)));
    if (const char* answer = std::getenv("ORVANE_TESTCONDUIT_CONFIG"); answer != nullptr) {
        char* rest = nullptr;
        WriteLe32(bytes + 344, static_cast<std::int32_t>(std::strtol(answer, &rest, 10)));
        WriteLe32(bytes + 348, static_cast<std::int32_t>(std::strtol(rest + 1, nullptr, 10)));
    }
    return 0;
}

__attribute__((visibility("default"))) std::int32_t ConfigureConduit(void*) {
    return -1;
}

__attribute__((visibility("default"))) std::int32_t OpenConduit(ConduitProgressFn progress,
                                                                void* properties) {
    if (progress == nullptr || properties == nullptr) {
        return static_cast<std::int32_t>(kSyncErrGeneric);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(properties);
    const CTestConduitReport report;
    const std::int32_t action = ReadLe32(bytes);
    report.Line("open action=" + std::to_string(action) + " folder=" + Text(bytes + 4, 256) +
                " creator=" + Code(ReadLe32(bytes + 908)) +
                " card=" + std::to_string(bytes[912] | (bytes[913] << 8)) +
                " type=" + Code(ReadLe32(bytes + 914)));
    std::uint32_t handle = 0;
    if (report.Step("register", SmRegisterConduit(&handle)) != kSyncOk) {
        return static_cast<std::int32_t>(kSyncErrGeneric);
    }
    if (const char* crash = std::getenv("ORVANE_TESTCONDUIT_CRASH"); crash != nullptr) {
        CrashWithMemoDbOpen();
    }
    progress("Test conduit: touring the Sync Manager");
    std::uint32_t result = kSyncOk;
    if (action != 6) {
        result = CSyncCallTour(report).Run();
    }
    LogAddEntry("Test Conduit", result == kSyncOk ? kLogActivitySyncDone : kLogActivitySyncFailed,
                0);
    report.Step("unregister", SmUnregisterConduit(handle));
    if (const char* forced = std::getenv("ORVANE_TESTCONDUIT_RESULT"); forced != nullptr) {
        result = static_cast<std::uint32_t>(std::strtoul(forced, nullptr, 0));
    }
    return static_cast<std::int32_t>(result);
}

} // extern "C"
