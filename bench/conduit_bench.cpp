// The conduit's own cost of a HotSync with nothing changed on 5,000 files, and of a card install
// of a 50 MB PC file, against a handheld kept in memory (so the Sync Manager's and the device's
// own costs are not counted). The card install is set beside a plain file copy of the same file
// (what cp does); the ratio of the two is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "conduit/module/CSyncJob.h"
#include "conduit/stages/CFileSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/FourCharCode.h"

namespace {

namespace fs = std::filesystem;

// Databases of unmodified records, read by index; writes and remote calls only counted.
class CStillHandheld : public ISyncManager {
public:
    // Keyed by database name; a record's place in its vector is the index it is read by. Map
    // iterators survive later insertions, so m_open stays good when another database is added.
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> databases;
    std::size_t remoteBytes = 0;

    SyncResult Register(std::uint32_t* handle) override {
        *handle = 1;
        return kSyncOk;
    }
    SyncResult Unregister(std::uint32_t) override { return kSyncOk; }
    // Only one database is current at a time: the handle is 1 for each of them, and reads go to
    // whichever was opened or created last. The open mode is ignored, and a name not in the map
    // leaves m_open at end().
    SyncResult OpenDatabase(const char* name, int, std::uint8_t* handle, std::uint8_t) override {
        m_open = databases.find(name);
        *handle = 1;
        return m_open == databases.end() ? kSyncErrNotFound : kSyncOk;
    }
    SyncResult CreateDatabase(SyncCreateDbBlock* block) override {
        // try_emplace leaves a database that already exists as it is, records included, and makes
        // it the current one.
        m_open = databases.try_emplace(block->name).first;
        block->dbHandle = 1;
        return kSyncOk;
    }
    SyncResult CloseDatabase(std::uint8_t) override { return kSyncOk; }
    SyncResult DeleteDatabase(const char*, int) override { return kSyncOk; }
    SyncResult PurgeAllRecords(std::uint8_t) override { return kSyncOk; }
    SyncResult ResetSyncFlags(std::uint8_t) override { return kSyncOk; }
    SyncResult PurgeDeletedRecords(std::uint8_t) override { return kSyncOk; }
    // Answering "not found" on the first call ends a walk over modified records at once, which is
    // how the handheld appears unchanged.
    SyncResult ReadNextModifiedRecord(SyncRecordBlock*) override { return kSyncErrNotFound; }
    // Needs a successful OpenDatabase or a CreateDatabase first, since m_open is dereferenced
    // unchecked. The caller's buffer must have room for the whole record.
    SyncResult ReadRecordByIndex(SyncRecordBlock* block) override {
        const auto& records = m_open->second;
        if (block->recordIndex >= records.size()) {
            return kSyncErrNotFound;
        }
        const auto& data = records[block->recordIndex];
        // Indexes count from 0 and IDs from 1, so index 0 is record 1 and index 4999 is record
        // 5000.
        block->recordId = block->recordIndex + 1u;
        block->dataSize = static_cast<std::uint32_t>(data.size());
        std::memcpy(block->buffer, data.data(), data.size());
        return kSyncOk;
    }
    SyncResult WriteRecord(SyncRecordBlock*) override { return kSyncOk; }
    SyncResult DeleteRecord(SyncRecordBlock*) override { return kSyncOk; }
    SyncResult CallRemoteModule(SyncRemoteCallBlock* block) override {
        remoteBytes += block->paramSize;
        return kSyncOk;
    }
    SyncResult FindDbByTypeCreator(std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t,
                                   SyncFoundDb*) override {
        return kSyncErrNotFound;
    }
    void LogAddEntry(const char*, int, int) override {}

private:
    decltype(databases)::iterator m_open;
};

// Empties what an earlier run left, so each benchmark starts without a catalog. The trailing slash
// matters: callers append file names directly.
std::string BenchFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("orvane-conduit-bench-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

void UnchangedHotSync(benchmark::State& state) {
    const std::string folder = BenchFolder("unchanged");
    CStillHandheld handheld;
    {
        CFileCatalog catalog(folder);
        for (int i = 0; i < state.range(0); ++i) {
            CFileEntry entry;
            entry.m_dwDeviceId = static_cast<std::uint32_t>(i + 1);
            // Spreads the entries over storages 0, 1 and 2; only those outside storage 0 get a
            // path. For i = 4: device ID 5, storage 1, folder 4, path "/PALM/Launcher/File 4".
            entry.m_wStorage = static_cast<std::uint16_t>(i % 3);
            entry.m_dwFolderId = static_cast<std::uint32_t>(i % 20);
            entry.m_dwCreator = PalmCode("appl");
            entry.m_strName = "File " + std::to_string(i);
            entry.m_strPath = entry.m_wStorage == 0 ? "" : "/PALM/Launcher/" + entry.m_strName;
            catalog.AddEntryCopy(entry);
        }
        catalog.Save();
    }
    // One empty record for each catalog entry. ReadRecordByIndex numbers them from 1, the same
    // range as the device IDs set above.
    handheld.databases["OrvaneDB"].resize(static_cast<std::size_t>(state.range(0)));
    // Indexing the map is enough to create an empty database, so that OpenDatabase finds it.
    handheld.databases["FolderDB"];
    handheld.databases["PrefsDB"];
    const CSyncProperties properties = CSyncProperties::Make(kSyncActionSynchronize, folder);
    for (auto _ : state) {
        // A new job each time, so its construction is part of the measured cost.
        benchmark::DoNotOptimize(CSyncJob(handheld, properties).Run());
    }
}
BENCHMARK(UnchangedHotSync)->Arg(5000)->Unit(benchmark::kMillisecond);

constexpr std::size_t kPcFileSize = 50u * 1024 * 1024;

std::string PcFile(const std::string& folder) {
    const std::string path = folder + "Big Book.pdf";
    std::vector<char> bytes(kPcFileSize, 'x');
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

void CardInstall50MB(benchmark::State& state) {
    const std::string folder = BenchFolder("install");
    const std::string path = PcFile(folder);
    CStillHandheld handheld;
    handheld.databases["OrvaneDB"];
    const CSyncProperties properties = CSyncProperties::Make(kSyncActionSynchronize, folder);
    for (auto _ : state) {
        state.PauseTiming();
        {
            CFileCatalog catalog(folder);
            catalog.AddInstalledEntry(1, 0, 0, 0, 0, 0, 0, 0, 0, "Big Book.pdf", path);
            catalog.Save();
        }
        state.ResumeTiming();
        // Runs the file stage by itself, not a whole CSyncJob as above.
        CFileSync(handheld, properties).Run();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPcFileSize));
}
BENCHMARK(CardInstall50MB)->Unit(benchmark::kMillisecond);

void CopyFile50MB(benchmark::State& state) {
    const std::string folder = BenchFolder("copy");
    const std::string path = PcFile(folder);
    for (auto _ : state) {
        // From the second iteration on the target exists, and without overwrite_existing copy_file
        // would throw.
        fs::copy_file(path, folder + "copy.pdf", fs::copy_options::overwrite_existing);
    }
    // Counted the same way as in CardInstall50MB, so the two throughputs compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPcFileSize));
}
BENCHMARK(CopyFile50MB)->Unit(benchmark::kMillisecond);

} // namespace
