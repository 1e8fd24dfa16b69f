#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/stages/CFileSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/BigEndian.h"
#include "palm/FourCharCode.h"
#include "tests/conduit/BeRecordBuilder.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

class FileSyncTest : public ConduitFixture {
protected:
    SyncResult RunStage(std::int32_t action) {
        SyncLogStart(m_folder);
        return CFileSync(m_handheld, Properties(action)).Run();
    }
    void SetPalmWins(std::uint32_t filePalmWins) {
        CHotSyncConfig config(m_folder);
        config.m_dwFilePalmWins = filePalmWins;
        ASSERT_TRUE(config.Save());
    }
    void SetCard1Kind(std::uint16_t kind) {
        COVDeskConfig desk(m_folder);
        desk.m_wCard1Kind = kind;
        ASSERT_TRUE(desk.Save());
    }
    void AddHandheldFile(const CFileEntry& entry, std::uint8_t attributes) {
        m_handheld.AddRecord("OrvaneDB", entry.m_dwDeviceId, attributes, OrvaneDbRecord(entry));
    }
    std::vector<FakeRemoteCall> CallsOf(std::uint16_t action) const {
        std::vector<FakeRemoteCall> calls;
        for (const FakeRemoteCall& call : m_handheld.remoteCalls) {
            if (call.action == action) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    std::string WritePcFile(const std::string& name, std::size_t size) const {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        const std::string path = m_home.Path() + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    static CFileEntry Queued(const std::string& name, std::uint32_t flags,
                             std::uint16_t storage = 0, const std::string& path = {}) {
        CFileEntry entry = HandheldEntry(0, name, 0);
        entry.m_dwFlags = flags;
        entry.m_wStorage = storage;
        entry.m_strPath = path;
        return entry;
    }
};

std::string NameField(const FakeRemoteCall& call, std::size_t offset) {
    return reinterpret_cast<const char*>(call.params.data() + offset);
}

TEST_F(FileSyncTest, RemoteCallsOfEachActionInOrder) {
    const struct {
        std::int32_t action;
        std::vector<std::uint16_t> calls;
    } cases[] = {
        {kSyncActionSynchronize, {60001, 60000, 60005, 60006, 60004, 60003}},
        {kSyncActionSlowSync, {60001, 60000, 60005, 60006, 60004, 60003}},
        {kSyncActionHandheldOverwrites, {60001, 60006, 60000}},
        {kSyncActionDesktopOverwrites, {}},
        {kSyncActionDoNothing, {}},
    };
    const std::string pcFile = WritePcFile("Guide.pdf", 10);
    for (const auto& c : cases) {
        CFileEntry gone = HandheldEntry(41, "Gone");
        gone.m_dwFlags = OV_ENTRY_DELETED;
        CFileEntry moved = HandheldEntry(42, "Moved");
        moved.m_dwFlags = 0x0082;
        moved.m_wStorage = 1;
        WriteCatalog(
            {gone, moved, Queued("Guide.pdf", 0x0011, 1, pcFile), Queued("Notes", 0x0021)});
        m_handheld.remoteCalls.clear();
        RunStage(c.action);
        EXPECT_EQ(m_handheld.RemoteActions(), c.calls) << "action " << c.action;
        for (const FakeRemoteCall& call : m_handheld.remoteCalls) {
            EXPECT_EQ(call.creator, PalmCode("OVRQ"));
            EXPECT_EQ(call.type, PalmCode("appl"));
        }
    }
}

TEST_F(FileSyncTest, RequestBlocksCarryBigEndianFieldsAndEntriesSentAreDropped) {
    CFileEntry gone = HandheldEntry(0x01020304, "Gone");
    gone.m_dwFlags = OV_ENTRY_DELETED;
    CFileEntry moved = HandheldEntry(0x0A0B0C0D, "Moved", 0x11223344);
    moved.m_dwFlags = 0x0082;
    moved.m_wStorage = 2;
    CFileEntry ramInstall = Queued("Notes", 0x0021);
    ramInstall.m_dwFolderId = 9;
    CFileEntry converted = Queued("Sheet.pdb", 0x0201, 1, "/PALM/Programs/Sheet.pdb");
    WriteCatalog({gone, moved, ramInstall, converted, HandheldEntry(50, "Kept")});
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);

    const auto deletes = CallsOf(60005);
    ASSERT_EQ(deletes.size(), 1u);
    ASSERT_EQ(deletes[0].params.size(), 280u);
    EXPECT_EQ(LoadBe32(deletes[0].params.data() + 2), 0x01020304u);

    const auto moves = CallsOf(60003);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LoadBe32(moves[0].params.data() + 2), 0x0A0B0C0Du);
    EXPECT_EQ(LoadBe16(moves[0].params.data() + 6), 2);
    EXPECT_EQ(LoadBe32(moves[0].params.data() + 12), 0x11223344u);

    const auto updates = CallsOf(60004);
    ASSERT_EQ(updates.size(), 2u);
    for (const FakeRemoteCall& update : updates) {
        const std::uint16_t storage = LoadBe16(update.params.data() + 6);
        EXPECT_EQ(NameField(update, 24), storage == 0 ? "Notes" : "/PALM/Programs/Sheet.pdb");
    }
    const std::vector<std::uint8_t> zeros(2, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(moves[0].params.begin(), moves[0].params.begin() + 2),
              zeros);

    // The sent entries and the delete list are gone; the untouched one stays.
    const auto left = ReadCatalog();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].m_strName, "Kept");
    CFileCatalog reread(m_folder);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.DeleteListCount(), 0u);
}

TEST_F(FileSyncTest, StepsWriteBeginAndEndLines) {
    WriteCatalog({});
    RunStage(kSyncActionHandheldOverwrites);
    const std::vector<std::string> expected = {
        "PreSyncProcess: Begin",          "PalmCall_FolderInit: Begin",
        "PalmCall_FolderInit: End",       "PalmCall_InstallCardFiles: Begin",
        "PalmCall_InstallCardFiles: End", "PalmCall_FileScan: Begin",
        "PalmCall_FileScan: End",         "DeleteFilesToSync: Begin",
        "DeleteFilesToSync: End",         "PreSyncProcess: End"};
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

TEST_F(FileSyncTest, CardInstallsGoInChunksOf32000Bytes) {
    const struct {
        std::size_t size;
        std::vector<std::uint32_t> counts;
    } cases[] = {{64000, {32000, 32000}}, {32000, {32000}}, {32001, {32000, 1}}, {1, {1}}, {0, {}}};
    for (const auto& c : cases) {
        const std::string path = WritePcFile("Card File.bin", c.size);
        CFileEntry install = Queued("Card File.bin", 0x0011, 1, path);
        install.m_dwFolderId = 0x00050006;
        WriteCatalog({install});
        m_handheld.remoteCalls.clear();
        RunStage(kSyncActionSynchronize);

        const auto chunks = CallsOf(60006);
        ASSERT_EQ(chunks.size(), c.counts.size()) << c.size;
        std::vector<std::uint8_t> received;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const std::uint8_t* block = chunks[i].params.data();
            ASSERT_EQ(chunks[i].params.size(), 32268u);
            EXPECT_EQ(LoadBe16(block), 1);
            EXPECT_EQ(LoadBe32(block + 2), 0x00050006u);
            EXPECT_EQ(LoadBe16(block + 6), i + 1 == chunks.size() ? 1 : 0) << c.size;
            EXPECT_EQ(LoadBe32(block + 8), c.counts[i]);
            EXPECT_EQ(NameField(chunks[i], 12), "Card File.bin");
            received.insert(received.end(), block + 268, block + 268 + c.counts[i]);
        }
        EXPECT_EQ(received, ReadBytes(path)) << c.size;
        EXPECT_TRUE(LogHas("InstallToVFS: " + path + "; Len: " + std::to_string(c.size)));
        EXPECT_TRUE(ReadCatalog().empty()) << "sent and dropped even when empty";
    }
}

// A card install whose PC file is no longer a file that can be read sends nothing and waits
// for nothing (a FIFO without a writer would block an open for good): the HotSync log names the
// file and why, and the install stays queued, written to OrvaneDB by no pass.
TEST_F(FileSyncTest, CardInstallOfAFileThatCannotBeReadStaysQueued) {
    const std::string path = m_home.Path() + "/a.txt";
    const struct {
        const char* label;
        std::function<void()> make;
        std::string problem;
    } cases[] = {
        {"missing", [] {}, "it cannot be opened: No such file or directory"},
        {"folder", [&] { std::filesystem::create_directory(path); }, "it is a folder, not a file"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is a FIFO (named pipe), not a file"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a device, not a file"},
        {"link loop", [&] { std::filesystem::create_symlink(path, path); },
         "it cannot be opened: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(path);
        c.make();
        WriteCatalog({Queued("a.txt", 0x0011, 1, path)});
        m_handheld.remoteCalls.clear();
        m_handheld.logEntries.clear();
        m_handheld.recordWrites = 0;
        EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk) << c.label;

        EXPECT_TRUE(CallsOf(60006).empty()) << c.label;
        EXPECT_TRUE(LogHas("InstallToVFS: " + path + ": " + c.problem + "; not installed"))
            << c.label;
        ASSERT_EQ(m_handheld.logEntries.size(), 1u) << c.label;
        EXPECT_EQ(m_handheld.logEntries[0].activity, kLogActivityError);
        EXPECT_EQ(m_handheld.logEntries[0].text, "Orvane: " + path +
                                                     " was not installed on card 1: " + c.problem +
                                                     "; it stays queued for the next HotSync");
        const std::vector<CFileEntry> catalog = ReadCatalog();
        ASSERT_EQ(catalog.size(), 1u) << c.label;
        EXPECT_EQ(catalog[0].m_dwFlags, 0x0011u) << c.label;
        EXPECT_EQ(m_handheld.recordWrites, 0) << c.label;
    }
}

// A file that shrinks while it is sent ends the transfer at the short chunk, which is not sent.
TEST_F(FileSyncTest, CardInstallThatReadsShortEndsTheTransferAndStaysQueued) {
    const std::string path = WritePcFile("Shrinking.bin", 64000);
    WriteCatalog({Queued("Shrinking.bin", 0x0011, 1, path)});
    m_handheld.onRemoteCall = [&](const FakeRemoteCall& call) {
        if (call.action == 60006) {
            std::filesystem::resize_file(path, 40000);
        }
    };
    RunStage(kSyncActionSynchronize);
    EXPECT_EQ(CallsOf(60006).size(), 1u);
    EXPECT_TRUE(LogHas("InstallToVFS: " + path +
                       ": its read ended after 40000 of 64000 bytes; not installed"));
    ASSERT_EQ(ReadCatalog().size(), 1u);
    EXPECT_EQ(ReadCatalog()[0].m_dwFlags, 0x0011u);
}

TEST_F(FileSyncTest, AfterAnUnfinishedHotSyncEveryRecordIsCompared) {
    // The last HotSync changed the handheld and cleared its marks but never saved files.dat;
    // OrvaneDB was rewritten with new ids meanwhile (desktop overwrites handheld), so the file
    // the user deleted on the PC has record id 7 now, not 9.
    CFileEntry deleted = HandheldEntry(9, "Doomed");
    deleted.m_dwFlags = OV_ENTRY_DELETED;
    WriteCatalog(
        {HandheldEntry(1, "Memo"), HandheldEntry(2, "Gone"), HandheldEntry(3, "Refiled"), deleted});
    for (const CFileEntry& file : {HandheldEntry(1, "Memo"), HandheldEntry(3, "Refiled", 5),
                                   HandheldEntry(4, "New"), HandheldEntry(7, "Doomed")}) {
        AddHandheldFile(file, 0);
    }
    m_handheld.onRemoteCall = [&](const FakeRemoteCall& call) {
        for (FakeRecord& record : m_handheld.databases["OrvaneDB"].records) {
            if (call.action == 60005 && record.id == LoadBe32(call.params.data() + 2)) {
                record.attributes = kSyncRecordDeleted;
            }
        }
    };
    CSyncProperties properties = Properties(kSyncActionSynchronize);
    properties.SetCompareAll(true);
    SyncLogStart(m_folder);
    ASSERT_EQ(CFileSync(m_handheld, properties).Run(), kSyncOk);

    const auto deletes = CallsOf(60005);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(LoadBe32(deletes[0].params.data() + 2), 7u) << "the queued delete reaches its file";
    std::vector<std::tuple<std::uint32_t, std::string, std::uint32_t>> catalog;
    for (const CFileEntry& entry : ReadCatalog()) {
        catalog.emplace_back(entry.m_dwDeviceId, entry.m_strName, entry.m_dwFolderId);
    }
    std::sort(catalog.begin(), catalog.end());
    EXPECT_EQ(catalog, (std::vector<std::tuple<std::uint32_t, std::string, std::uint32_t>>{
                           {1, "Memo", 0}, {3, "Refiled", 5}, {4, "New", 0}}));
}

TEST_F(FileSyncTest, HandheldThatCannotBeWrittenKeepsTheQueuedChanges) {
    CFileEntry moved = HandheldEntry(5, "Puzzle");
    moved.m_dwFlags = 0x0082;
    CFileEntry refiled = HandheldEntry(6, "Memo", 3);
    refiled.m_dwFlags = OV_ENTRY_CHANGED;
    const auto flagsOf = [&](const std::string& name) {
        for (const CFileEntry& entry : ReadCatalog()) {
            if (entry.m_strName == name) {
                return entry.m_dwFlags;
            }
        }
        return 0u;
    };
    // A request the handheld cannot write stays queued, and no pass runs after it.
    WriteCatalog({moved, refiled});
    m_handheld.remoteResult = [](const FakeRemoteCall& call) {
        return call.action == 60003 ? kSyncErrDevice : kSyncOk;
    };
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncErrDevice);
    EXPECT_EQ(flagsOf("Puzzle"), 0x0082u);
    EXPECT_EQ(flagsOf("Memo"), OV_ENTRY_CHANGED);
    EXPECT_EQ(m_handheld.recordWrites, 0);
    EXPECT_TRUE(LogHas("OrvaneDB: the handheld could not be written"));

    // Records that never reached the handheld leave their changes queued.
    WriteCatalog({refiled});
    m_handheld.remoteResult = nullptr;
    m_handheld.closeResult = kSyncErrDevice;
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncErrDevice);
    EXPECT_EQ(flagsOf("Memo"), OV_ENTRY_CHANGED);
}

// A handheld whose connection broke off before the stage began: every call answers
// kSyncErrNotConnected, as the Sync Manager answers each call after the break.
class CBrokenOffSyncManager : public CFakeSyncManager {
public:
    SyncResult OpenDatabase(const char*, int, std::uint8_t*, std::uint8_t) override {
        return kSyncErrNotConnected;
    }
    SyncResult CreateDatabase(SyncCreateDbBlock*) override { return kSyncErrNotConnected; }
    SyncResult CloseDatabase(std::uint8_t) override { return kSyncErrNotConnected; }
    SyncResult ReadNextModifiedRecord(SyncRecordBlock*) override { return kSyncErrNotConnected; }
    SyncResult ReadRecordByIndex(SyncRecordBlock*) override { return kSyncErrNotConnected; }
    SyncResult WriteRecord(SyncRecordBlock*) override { return kSyncErrNotConnected; }
    SyncResult CallRemoteModule(SyncRemoteCallBlock* block) override {
        CFakeSyncManager::CallRemoteModule(block);
        return kSyncErrNotConnected;
    }
};

// A connection that breaks off leaves every queued change queued: the requests may never have
// reached the handheld, and the next HotSync sends them again (the handheld refuses those it
// carried out already).
TEST_F(FileSyncTest, ConnectionThatBreaksOffKeepsTheQueuedChanges) {
    CFileEntry moved = HandheldEntry(5, "Puzzle");
    moved.m_dwFlags = 0x0082;
    const std::string pcFile = WritePcFile("Guide.pdf", 1000);
    WriteCatalog({moved, HandheldEntry(7, "Doomed"), Queued("Guide.pdf", 0x0011, 1, pcFile),
                  Queued("Notes", 0x0021)});
    {
        CFileCatalog catalog(m_folder);
        ASSERT_TRUE(catalog.Load());
        catalog.MarkDeleted(catalog.FindByDeviceId(7));
        ASSERT_TRUE(catalog.Save());
    }
    CBrokenOffSyncManager handheld;
    SyncLogStart(m_folder);
    CFileSync(handheld, Properties(kSyncActionSynchronize)).Run();
    EXPECT_EQ(handheld.RemoteActions(),
              (std::vector<std::uint16_t>{60001, 60000, 60005, 60006, 60004, 60003}));

    CFileCatalog reread(m_folder);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.DeleteListCount(), 1u);
    std::map<std::string, std::uint32_t> flags;
    for (const CFileEntry& entry : ReadCatalog()) {
        flags[entry.m_strName] = entry.m_dwFlags;
    }
    EXPECT_EQ(flags, (std::map<std::string, std::uint32_t>{
                         {"Guide.pdf", 0x0011}, {"Notes", 0x0021}, {"Puzzle", 0x0082}}));
}

TEST_F(FileSyncTest, CatalogThatCannotBeSavedFailsTheStage) {
    WriteCatalog({HandheldEntry(7, "Memo")});
    // Once the stage has loaded files.dat, a folder takes its name: the save cannot replace it.
    m_handheld.onRemoteCall = [&](const FakeRemoteCall&) {
        if (std::filesystem::is_regular_file(DataFile("files.dat"))) {
            std::filesystem::remove(DataFile("files.dat"));
            std::filesystem::create_directories(DataFile("files.dat") + "/taken");
        }
    };
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncErrGeneric);
    EXPECT_TRUE(LogHas(DataFile("files.dat") + " could not be saved"));
}

// A card install the handheld refuses (no card, no room) stops at the refused chunk and stays
// queued, named in the HotSync log; so it does under every action that sends it, also when
// handheld overwrites desktop empties the catalog.
TEST_F(FileSyncTest, RefusedCardInstallStopsAtTheRefusedChunkAndStaysQueued) {
    const std::string path = WritePcFile("Big.bin", 150000);
    for (const std::int32_t action : {kSyncActionSynchronize, kSyncActionHandheldOverwrites}) {
        WriteCatalog({Queued("Big.bin", 0x0011, 1, path)});
        m_handheld.remoteCalls.clear();
        m_handheld.logEntries.clear();
        m_handheld.remoteResult = [&](const FakeRemoteCall& call) {
            return call.action == 60006 && CallsOf(60006).size() == 4 ? kSyncErrGeneric : kSyncOk;
        };
        EXPECT_EQ(RunStage(action), kSyncOk) << action;
        EXPECT_EQ(CallsOf(60006).size(), 4u) << "no chunk after the refused one";
        const std::string problem = "the handheld refused the chunk at byte 96000 (0x4001)";
        EXPECT_TRUE(LogHas("InstallToVFS: " + path + ": " + problem + "; not installed"));
        ASSERT_EQ(m_handheld.logEntries.size(), 1u) << action;
        EXPECT_EQ(m_handheld.logEntries[0].activity, kLogActivityError);
        EXPECT_EQ(m_handheld.logEntries[0].text, "Orvane: " + path +
                                                     " was not installed on card 1: " + problem +
                                                     "; it stays queued for the next HotSync");
        ASSERT_EQ(ReadCatalog().size(), 1u) << action;
        EXPECT_EQ(ReadCatalog()[0].m_dwFlags, 0x0011u) << action;
    }
}

TEST_F(FileSyncTest, HsFlashCardInstallsAreRequestsWithTheName) {
    SetCard1Kind(kCardKindHsFlash);
    WriteCatalog({Queued("Flash.prc", 0x0011, 1, WritePcFile("Flash.prc", 100))});
    RunStage(kSyncActionSynchronize);
    EXPECT_TRUE(CallsOf(60006).empty());
    const auto requests = CallsOf(60007);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(LoadBe16(requests[0].params.data() + 6), 1);
    EXPECT_EQ(NameField(requests[0], 24), "Flash.prc");
    EXPECT_TRUE(ReadCatalog().empty());

    // One the handheld refuses stays queued.
    WriteCatalog({Queued("Flash.prc", 0x0011, 1, m_home.Path() + "/Flash.prc")});
    m_handheld.remoteResult = [](const FakeRemoteCall& call) {
        return call.action == 60007 ? kSyncErrNotFound : kSyncOk;
    };
    RunStage(kSyncActionSynchronize);
    ASSERT_EQ(ReadCatalog().size(), 1u);
    EXPECT_EQ(ReadCatalog()[0].m_dwFlags, 0x0011u);
    ASSERT_EQ(m_handheld.logEntries.size(), 1u);
    EXPECT_EQ(m_handheld.logEntries[0].text,
              "Orvane: " + m_home.Path() +
                  "/Flash.prc was not installed on card 1: the handheld refused it (0x4003); it "
                  "stays queued for the next HotSync");
}

TEST_F(FileSyncTest, OverlongNamesAreCutInBlocksAndRecords) {
    const std::string longName(300, 'n');
    CFileEntry moved = HandheldEntry(5, longName);
    moved.m_dwFlags = 0x0021;
    CFileEntry refiled = HandheldEntry(6, std::string(40, 'r'), 3);
    refiled.m_dwFlags = OV_ENTRY_CHANGED;
    // A card path longer than the 10,240-byte record buffer is cut to fit, keeping its NUL.
    CFileEntry deep = HandheldEntry(7, "Deep", 3);
    deep.m_wStorage = 1;
    deep.m_strPath = "/" + std::string(12000, 'p');
    deep.m_dwFlags = OV_ENTRY_CHANGED;
    WriteCatalog({moved, refiled, deep});
    RunStage(kSyncActionSynchronize);

    const auto updates = CallsOf(60004);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(NameField(updates[0], 24), longName.substr(0, 255));
    EXPECT_TRUE(LogHas("Request 60004: name cut to 255 bytes: " + longName));

    std::map<std::uint32_t, std::vector<std::uint8_t>> records;
    for (const FakeRecord& record : m_handheld.databases["OrvaneDB"].records) {
        records[record.id] = record.data;
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::string(records[6].begin() + 34, records[6].begin() + 66), std::string(32, 'r'));
    EXPECT_TRUE(LogHas("OrvaneDB: text of " + std::string(40, 'r') + " cut to fit its record"));
    ASSERT_EQ(records[7].size(), 10240u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[7].data() + 82)),
              deep.m_strPath.substr(0, 10240 - 82 - 1));
    EXPECT_TRUE(LogHas("OrvaneDB: text of Deep cut to fit its record"));
}

TEST_F(FileSyncTest, DesktopFirstWritesPcChangesThenTakesTheHandheldsRest) {
    SetPalmWins(0);
    CFileEntry bothSides = HandheldEntry(10, "Both", 1);
    bothSides.m_dwFlags = OV_ENTRY_CHANGED;
    WriteCatalog({bothSides, HandheldEntry(11, "Other")});
    CFileEntry onHandheld = HandheldEntry(10, "Both", 2);
    AddHandheldFile(onHandheld, kSyncRecordModified);
    AddHandheldFile(HandheldEntry(11, "Other", 4), kSyncRecordModified);
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);

    // The PC's folder went to the handheld first; the handheld's modified record then came back.
    ASSERT_EQ(m_handheld.recordWrites, 1);
    const auto& written = m_handheld.databases["OrvaneDB"].records[0];
    EXPECT_EQ(LoadBe32(written.data.data() + 6), 1u);
    const auto entries = ReadCatalog();
    ASSERT_EQ(entries.size(), 2u);
    for (const CFileEntry& entry : entries) {
        EXPECT_EQ(entry.m_dwFlags, 0u);
        EXPECT_EQ(entry.m_dwFolderId, entry.m_strName == "Other" ? 4u : 1u);
    }
}

TEST_F(FileSyncTest, HandheldFirstReplacesTheEntryAndDropsItsPendingChange) {
    SetPalmWins(1);
    CFileEntry bothSides = HandheldEntry(10, "Both", 1);
    bothSides.m_dwFlags = OV_ENTRY_CHANGED;
    WriteCatalog({bothSides});
    CFileEntry onHandheld = HandheldEntry(10, "Both", 2);
    onHandheld.m_dwSize = 999;
    AddHandheldFile(onHandheld, kSyncRecordModified | kSyncRecordDeleted);
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);

    EXPECT_EQ(m_handheld.recordWrites, 0);
    const auto entries = ReadCatalog();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_dwFolderId, 2u);
    EXPECT_EQ(entries[0].m_dwSize, 999u);
    EXPECT_EQ(entries[0].m_dwFlags, 0u);
}

TEST_F(FileSyncTest, HandheldChangesAddAndDeleteEntries) {
    WriteCatalog({HandheldEntry(20, "Old"), HandheldEntry(21, "Stays")});
    m_handheld.AddRecord("OrvaneDB", 20, kSyncRecordDeleted, {});
    CFileEntry added = HandheldEntry(22, "New", 0);
    added.m_strPath = "/PALM/Launcher/New.prc";
    AddHandheldFile(added, kSyncRecordModified);
    AddHandheldFile(HandheldEntry(23, "Untouched"), 0);
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);

    std::vector<std::string> names;
    for (const CFileEntry& entry : ReadCatalog()) {
        names.push_back(entry.m_strName);
        if (entry.m_strName == "New") {
            EXPECT_EQ(entry.m_dwDeviceId, 22u);
            EXPECT_EQ(entry.m_strPath, "/PALM/Launcher/New.prc");
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"New", "Stays"}));
    // The end-of-pass housekeeping left no marks and no deleted record.
    for (const FakeRecord& record : m_handheld.databases["OrvaneDB"].records) {
        EXPECT_EQ(record.attributes, 0);
    }
    EXPECT_EQ(m_handheld.OpenHandles(), 0);
}

TEST_F(FileSyncTest, HandheldOverwritesRebuildsTheCatalogFromEveryRecord) {
    CFileEntry pending = HandheldEntry(30, "Pending");
    pending.m_dwFlags = OV_ENTRY_CHANGED;
    CFileEntry gone = HandheldEntry(31, "Deleted");
    gone.m_dwFlags = OV_ENTRY_DELETED;
    WriteCatalog({pending, gone});
    AddHandheldFile(HandheldEntry(32, "A"), 0);
    AddHandheldFile(HandheldEntry(33, "B", 7), kSyncRecordModified);
    ASSERT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncOk);

    EXPECT_TRUE(CallsOf(60005).empty());
    EXPECT_TRUE(CallsOf(60003).empty());
    EXPECT_TRUE(CallsOf(60004).empty());
    const auto entries = ReadCatalog();
    ASSERT_EQ(entries.size(), 2u);
    CFileCatalog reread(m_folder);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.DeleteListCount(), 0u);
}

TEST_F(FileSyncTest, HandheldOverwritesWithoutOrvaneDbFailsAndCreatesNothing) {
    WriteCatalog({HandheldEntry(30, "A")});
    EXPECT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncErrNotFound);
    EXPECT_EQ(m_handheld.databases.count("OrvaneDB"), 0u);
    EXPECT_TRUE(ReadCatalog().empty());
}

TEST_F(FileSyncTest, DesktopOverwritesEmptiesOrvaneDbAndWritesEveryEntry) {
    WriteCatalog({HandheldEntry(40, "A"), HandheldEntry(41, "B")});
    AddHandheldFile(HandheldEntry(99, "Stale"), 0);
    ASSERT_EQ(RunStage(kSyncActionDesktopOverwrites), kSyncOk);
    EXPECT_TRUE(m_handheld.remoteCalls.empty());
    const auto& records = m_handheld.databases["OrvaneDB"].records;
    ASSERT_EQ(records.size(), 2u);
    for (const FakeRecord& record : records) {
        EXPECT_NE(record.id, 99u);
    }
}

TEST_F(FileSyncTest, MissingOrvaneDbIsCreatedWithThePropertiesCodes) {
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    const FakeDatabase& created = m_handheld.databases.at("OrvaneDB");
    EXPECT_TRUE(created.created);
    EXPECT_EQ(created.creator, PalmCode("OVRQ"));
    EXPECT_EQ(created.type, PalmCode("DATA"));
}

TEST_F(FileSyncTest, NewEntryIsAddedAndGetsItsRecordId) {
    // Flags 3 (new and changed): added, not changed.
    CFileEntry entry = HandheldEntry(0, "Fresh", 8);
    entry.m_dwFlags = 0x0003;
    WriteCatalog({entry});
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    const auto& records = m_handheld.databases["OrvaneDB"].records;
    ASSERT_EQ(records.size(), 1u);
    const auto entries = ReadCatalog();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_dwDeviceId, records[0].id);
    EXPECT_EQ(entries[0].m_dwFlags, 0u);
    CFileEntry expected = entry;
    expected.m_dwDeviceId = 0;
    EXPECT_EQ(records[0].data, OrvaneDbRecord(expected));
}

// A record cut inside its fields, or whose path has lost its NUL (it could name another file),
// is skipped with a sync-log line.
TEST_F(FileSyncTest, ShortRecordIsRejectedWithALogLine) {
    std::vector<std::uint8_t> shortRecord = OrvaneDbRecord(HandheldEntry(60, "Cut"));
    shortRecord.resize(40);
    m_handheld.AddRecord("OrvaneDB", 60, kSyncRecordModified, shortRecord);
    CFileEntry onCard = HandheldEntry(62, "Open");
    onCard.m_wStorage = 1;
    onCard.m_strPath = "/PALM/Launcher/Open.pdb";
    std::vector<std::uint8_t> openPath = OrvaneDbRecord(onCard);
    openPath.pop_back();
    m_handheld.AddRecord("OrvaneDB", 62, kSyncRecordModified, openPath);
    AddHandheldFile(HandheldEntry(61, "Whole"), kSyncRecordModified);
    ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    const auto entries = ReadCatalog();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_strName, "Whole");
    EXPECT_TRUE(LogHas("OrvaneDB: record 0000003C is shorter than its layout; skipped"));
    EXPECT_TRUE(LogHas("OrvaneDB: record 0000003E is shorter than its layout; skipped"));
}

} // namespace

// A card path names a file: its line feeds and carriage returns are bytes of the name, carried
// unchanged from the handheld into files.dat and back.
TEST_F(FileSyncTest, CardPathsAreCarriedByteForByte) {
    const std::vector<std::string> paths = {"/PALM/Launcher/two\nlines.txt", "/PALM/a\r\nb.txt",
                                            "/PALM/end\r"};
    std::uint32_t id = 70;
    for (const std::string& path : paths) {
        CFileEntry file = HandheldEntry(id++, "card file", 0);
        file.m_wStorage = 1;
        file.m_strPath = path;
        AddHandheldFile(file, kSyncRecordModified);
    }
    ASSERT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncOk);
    std::vector<std::string> read;
    for (const CFileEntry& entry : ReadCatalog()) {
        read.push_back(entry.m_strPath);
    }
    std::sort(read.begin(), read.end());
    std::vector<std::string> expected = paths;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);

    ASSERT_EQ(RunStage(kSyncActionDesktopOverwrites), kSyncOk);
    std::vector<std::string> written;
    for (const FakeRecord& record : m_handheld.databases["OrvaneDB"].records) {
        written.emplace_back(reinterpret_cast<const char*>(record.data.data() + 82));
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

// Flags with bits that no version writes come from a damaged record: whatever they seem to
// queue (a deletion, a move, an install, a PC change) is not carried out, the entry is named in
// the sync log and stays in the catalog with nothing queued.
TEST_F(FileSyncTest, EntriesWithUnknownFlagBitsQueueNothing) {
    for (const std::uint32_t flags :
         {0x00FFFFFFu, 0xFFFFFFFFu, 0x00000008u, 0x00002004u, 0x00010082u, 0x80000011u}) {
        std::filesystem::remove(DataFile("files.dat"));
        m_handheld = CFakeSyncManager();
        AddHandheldFile(HandheldEntry(80, "Kept"), 0);
        CFileEntry damaged = HandheldEntry(80, "Kept", 3);
        damaged.m_wStorage = 1;
        damaged.m_strPath = WritePcFile("Kept.prc", 10);
        WriteCatalog({damaged});
        // The record's flags are the last four bytes of files.dat.
        std::vector<std::uint8_t> bytes = ReadBytes(DataFile("files.dat"));
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(flags >> (8 * i));
        }
        WriteBytes(DataFile("files.dat"), bytes);
        ASSERT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);

        for (const std::uint16_t action : {60003, 60004, 60005, 60006, 60007}) {
            EXPECT_TRUE(CallsOf(action).empty()) << std::hex << flags << " " << std::dec << action;
        }
        EXPECT_EQ(m_handheld.recordWrites, 0) << std::hex << flags;
        EXPECT_EQ(m_handheld.databases["OrvaneDB"].records.size(), 1u);
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", flags);
        EXPECT_TRUE(LogHas(std::string("files.dat: the entry \"Kept\" (record id 80) has flags ") +
                           text + " that no version writes; nothing queued for it is carried out"))
            << std::hex << flags;
        const auto entries = ReadCatalog();
        EXPECT_EQ(entries.size(), 1u) << std::hex << flags;
        for (const CFileEntry& entry : entries) {
            EXPECT_EQ(entry.m_dwFlags, 0u);
            EXPECT_EQ(entry.m_dwFolderId, 3u);
        }
    }
}
