#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "handheld-interface/CCardChunkBlock.h"
#include "handheld-interface/CFileRequestBlock.h"
#include "handheld-interface/CFolderRecord.h"
#include "handheld-interface/CIconRequestBlock.h"
#include "handheld-interface/CIconTempRecord.h"
#include "handheld-interface/COrvaneRecord.h"
#include "handheld-interface/CPrefsRecord.h"
#include "handheld/app/AppDatabases.h"
#include "handheld/app/CHandheldApp.h"
#include "handheld/app/CIconExporter.h"
#include "handheld/device/CStockContent.h"
#include "palm/FourCharCode.h"
#include "tests/handheld/DeviceFixture.h"

namespace {

class HandheldAppTest : public ::testing::Test {
protected:
    CPalmDatabase Db(const char* name) { return *device().Ram().Load(name); }
    CHandheldDevice& device() { return m_fixture.Device(); }

    // id -> (record attributes, record) of OrvaneDB.
    std::map<std::uint32_t, std::pair<std::uint8_t, COrvaneRecord>> Catalog() {
        std::map<std::uint32_t, std::pair<std::uint8_t, COrvaneRecord>> out;
        for (const CPalmRecord& r : Db(OrvaneApp::kOrvaneDb).m_records) {
            out[r.m_dwUniqueId] = {r.m_bAttributes, COrvaneRecord::Unpack(r.m_data, "test")};
        }
        return out;
    }
    // What the HotSync's housekeeping leaves: no record marked modified or deleted.
    void Housekeeping(const char* name) {
        CPalmDatabase db = Db(name);
        db.PurgeAndClean();
        device().Ram().Save(db);
    }
    std::uint32_t IdOf(std::uint16_t storage, const std::string& key) {
        const auto id = m_app.FindFile(storage, key);
        EXPECT_TRUE(id.has_value()) << key;
        return id.value_or(0);
    }
    void Call(std::uint16_t action, const std::vector<std::uint8_t>& block) {
        const CAppResult result = m_app.CallRemote(action, block);
        EXPECT_TRUE(result.Ok()) << action << ": " << result.m_strMessage;
    }

    CDeviceFixture m_fixture;
    CHandheldApp m_app{m_fixture.Device()};
};

TEST_F(HandheldAppTest, ScanDescribesEveryFileWithStableIdsAndMarks) {
    ASSERT_TRUE(m_app.CallRemote(AppAction::kFileScan, {}).Ok());
    auto first = Catalog();
    std::map<std::string, std::uint32_t> ids;
    for (const auto& [id, entry] : first) {
        EXPECT_EQ(entry.first, PalmRecAttr::kDirty); // all new
        ids[entry.second.m_wStorage == 0 ? entry.second.m_strName : entry.second.m_strPath] = id;
    }
    EXPECT_FALSE(ids.contains("OrvaneDB")); // the application's own databases are left out
    ASSERT_TRUE(ids.contains("MemoDB") && ids.contains("/PALM/Launcher/Chess.prc"));
    const COrvaneRecord memo = first[ids["MemoDB"]].second;
    EXPECT_EQ(memo.m_dwType, PalmCode("DATA"));
    EXPECT_EQ(memo.m_dwAux, 4u); // the memo count, nonzero as the desktop's memo rule wants
    const COrvaneRecord chess = first[ids["/PALM/Launcher/Chess.prc"]].second;
    EXPECT_EQ(chess.m_wStorage, 1);
    EXPECT_EQ(chess.m_strName, "Chess.prc");
    EXPECT_EQ(chess.m_dwType, PalmCode("appl"));
    EXPECT_EQ(chess.m_dwCreator, PalmCode("ChsG"));
    EXPECT_EQ(first[ids["/PALM/Launcher/Notes.txt"]].second.m_dwType, PalmCode(".txt"));
    EXPECT_NE(first[ids["Memo Pad"]].second.m_wAttributes & PalmDbAttr::kReadOnly, 0);

    // After a HotSync: one memo more, one database gone, one card file new, the rest as before.
    Housekeeping(OrvaneApp::kOrvaneDb);
    CPalmDatabase memos = Db("MemoDB");
    memos.AddRecord({'x', 0}, 0);
    device().Ram().Save(memos);
    device().Ram().Remove("Expenses");
    ASSERT_TRUE(m_app.AddCardFile(1, "/DCIM/photo.jpg", std::vector<std::uint8_t>(10, 1)).Ok());
    ASSERT_TRUE(m_app.FileScan().Ok());

    for (const auto& [id, entry] : Catalog()) {
        const std::string key =
            entry.second.m_wStorage == 0 ? entry.second.m_strName : entry.second.m_strPath;
        if (key == "MemoDB") {
            EXPECT_EQ(entry.first, PalmRecAttr::kDirty);
            EXPECT_EQ(id, ids["MemoDB"]);
        } else if (key == "Expenses") {
            EXPECT_TRUE(entry.first & PalmRecAttr::kDeleted);
        } else if (key == "/DCIM/photo.jpg") {
            EXPECT_EQ(entry.first, PalmRecAttr::kDirty);
            EXPECT_FALSE(ids.contains(key));
        } else {
            EXPECT_EQ(entry.first, 0) << key;
            EXPECT_EQ(id, ids[key]) << key;
        }
    }
}

TEST_F(HandheldAppTest, MoveBetweenRamAndCardKeepsTheRecord) {
    ASSERT_TRUE(m_app.FileScan().Ok());
    const std::uint32_t id = IdOf(0, "Budget");
    Call(AppAction::kMoveFiles, CFileRequestBlock{id, 1, 77, ""}.Build());
    EXPECT_FALSE(device().Ram().Find("Budget"));
    auto moved = Catalog()[id];
    EXPECT_EQ(moved.first, PalmRecAttr::kDirty);
    EXPECT_EQ(moved.second.m_wStorage, 1);
    EXPECT_EQ(moved.second.m_strPath, "/PALM/Launcher/Budget.pdb");
    EXPECT_EQ(moved.second.m_dwFolderId, 77u);
    EXPECT_EQ(moved.second.m_dwCreator, PalmCode("TsH2"));

    Call(AppAction::kMoveFiles, CFileRequestBlock{id, 0, 5, ""}.Build());
    EXPECT_EQ(Db("Budget").m_records.size(), 2u);
    EXPECT_FALSE(device().Card(1)->Find("/PALM/Launcher/Budget.pdb"));
    EXPECT_EQ(Catalog()[id].second.m_wStorage, 0);
    EXPECT_EQ(Catalog()[id].second.m_dwFolderId, 5u);

    // A move to where the file is, in its own folder, changes nothing but is reported too.
    Housekeeping(OrvaneApp::kOrvaneDb);
    Call(AppAction::kMoveFiles, CFileRequestBlock{id, 0, 5, ""}.Build());
    EXPECT_EQ(Catalog()[id].first, PalmRecAttr::kDirty);
    EXPECT_EQ(Catalog()[id].second.m_wStorage, 0);

    // A refused move leaves the file in place, filed as asked, and its record marked modified
    // so that the desktop, which dropped its entry on sending, reads it back.
    Housekeeping(OrvaneApp::kOrvaneDb);
    const std::uint32_t memoPad = IdOf(0, "Memo Pad");
    const CAppResult rom = m_app.MoveFile(memoPad, 1, 9);
    EXPECT_EQ(rom.m_dwCode, AppResultCode::kFailed);
    EXPECT_TRUE(device().Ram().Find("Memo Pad"));
    EXPECT_EQ(Catalog()[memoPad].first, PalmRecAttr::kDirty);
    EXPECT_EQ(Catalog()[memoPad].second.m_wStorage, 0);
    EXPECT_EQ(Catalog()[memoPad].second.m_dwFolderId, 9u);
    EXPECT_EQ(m_app.MoveFile(0xABCDEF, 1, 0).m_dwCode, AppResultCode::kNotFound);
    EXPECT_EQ(m_app.MoveFile(id, 2, 0).m_dwCode, AppResultCode::kNotFound); // no card 2
}

TEST_F(HandheldAppTest, DeleteAndFileInstalledFiles) {
    ASSERT_TRUE(m_app.FileScan().Ok());
    const std::uint32_t notes = IdOf(1, "/PALM/Launcher/Notes.txt");
    Call(AppAction::kDeleteFiles, CFileRequestBlock{notes, 0, 0, ""}.Build());
    EXPECT_FALSE(device().Card(1)->Find("/PALM/Launcher/Notes.txt"));
    EXPECT_TRUE(Catalog()[notes].first & PalmRecAttr::kDeleted);
    Housekeeping(OrvaneApp::kOrvaneDb);
    const std::uint32_t system = IdOf(0, "System");
    EXPECT_EQ(m_app.DeleteFile(system).m_dwCode, AppResultCode::kFailed);
    EXPECT_EQ(Catalog()[system].first, PalmRecAttr::kDirty); // read back by the desktop

    // A database the install aide put into RAM after the scan, then filed by name.
    device().Ram().Save(CStockContent(0).Application("Game", PalmCode("Game"), 0, false));
    Call(AppAction::kUpdateInstalledFiles, CFileRequestBlock{0, 0, 12, "Game"}.Build());
    EXPECT_EQ(Catalog()[IdOf(0, "Game")].second.m_dwFolderId, 12u);
    // A converter's card file, given by its PC path.
    Call(AppAction::kUpdateInstalledFiles,
         CFileRequestBlock{0, 1, 13, "/home/ann/Atlas.pdb"}.Build());
    EXPECT_EQ(Catalog()[IdOf(1, "/PALM/Launcher/Atlas.pdb")].second.m_dwFolderId, 13u);
}

TEST_F(HandheldAppTest, ChunkedCardInstallAssemblesTheFile) {
    std::vector<std::uint8_t> content(64000 + 5);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i * 7);
    }
    for (std::size_t at = 0; at < content.size(); at += CCardChunkBlock::kDataSize) {
        const std::size_t end = std::min(at + CCardChunkBlock::kDataSize, content.size());
        CCardChunkBlock chunk{1,
                              9,
                              end == content.size(),
                              "Big Book.pdb",
                              {content.begin() + at, content.begin() + end}};
        Call(AppAction::kInstallCardFilesVfs, chunk.Build());
        EXPECT_EQ(device().Card(1)->Find("/PALM/Launcher/Big Book.pdb").has_value(),
                  chunk.m_bLastChunk);
    }
    const auto file = device().Card(1)->Find("/PALM/Launcher/Big Book.pdb");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->m_qwSize, content.size());
    const std::uint32_t id = IdOf(1, "/PALM/Launcher/Big Book.pdb");
    EXPECT_EQ(Catalog()[id].second.m_dwFolderId, 9u);
    EXPECT_EQ(Catalog()[id].first, PalmRecAttr::kDirty);

    // A transfer cut short is dropped when another file starts.
    Call(AppAction::kInstallCardFilesVfs, CCardChunkBlock{1, 0, false, "a.txt", {1, 2}}.Build());
    Call(AppAction::kInstallCardFilesVfs, CCardChunkBlock{1, 0, true, "b.txt", {3}}.Build());
    EXPECT_EQ(device().Card(1)->Find("/PALM/Launcher/b.txt")->m_qwSize, 1u);
    EXPECT_FALSE(device().Card(1)->Find("/PALM/Launcher/a.txt"));
}

TEST_F(HandheldAppTest, RefusedCardInstallChunkEndsThatFileAndKeepsTheOldOne) {
    const CCardStore& card = *device().Card(1);
    const std::vector<std::uint8_t> old = {1, 2, 3};
    ASSERT_TRUE(m_app.AddCardFile(1, "/PALM/Launcher/Big.bin", old).Ok());
    // Leave 100,000 bytes of room beside Big.bin.
    const std::uint64_t free = card.FreeBytesReplacing("/filler.bin");
    ASSERT_TRUE(m_app.AddCardFile(1, "/filler.bin", std::vector<std::uint8_t>(free - 100000)).Ok());

    // 150,000 bytes: the fourth chunk is refused, and so is the rest of the file.
    const std::vector<std::uint8_t> data(CCardChunkBlock::kDataSize, 0xEE);
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        const CCardChunkBlock chunk{
            1, 0, last, "Big.bin", {data.begin(), last ? data.begin() + 22000 : data.end()}};
        EXPECT_EQ(m_app.InstallCardChunk(chunk).Ok(), i < 3) << "chunk " << i;
    }
    EXPECT_EQ(ReadBytes(*card.HostPath("/PALM/Launcher/Big.bin")), old);
    EXPECT_FALSE(std::filesystem::exists(card.RootFolder() + "/.ovrq-install.part"));

    // The refusal ended with the file's last chunk: the next install of that name goes ahead.
    Call(AppAction::kInstallCardFilesVfs, CCardChunkBlock{1, 0, true, "Big.bin", {9}}.Build());
    EXPECT_EQ(ReadBytes(*card.HostPath("/PALM/Launcher/Big.bin")), std::vector<std::uint8_t>{9});
}

TEST_F(HandheldAppTest, CardInstallNamesAndSizesAreBounded) {
    for (const char* name : {"../../evil", "/etc/evil", "a\\..\\b", "..", ""}) {
        const CAppResult result = m_app.InstallCardChunk(CCardChunkBlock{1, 0, true, name, {1}});
        EXPECT_FALSE(result.Ok()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_fixture.Dir().File("evil")));
    EXPECT_FALSE(std::filesystem::exists(device().Folder() + "/evil"));

    // The 8 MB card cannot take more than its free space.
    const std::vector<std::uint8_t> chunk(CCardChunkBlock::kDataSize, 0xAB);
    CAppResult result;
    for (int i = 0; i < 300 && result.Ok(); ++i) {
        result = m_app.InstallCardChunk(CCardChunkBlock{1, 0, false, "huge.bin", chunk});
    }
    EXPECT_EQ(result.m_dwCode, AppResultCode::kFailed);
    EXPECT_FALSE(std::filesystem::exists(device().Card(1)->RootFolder() + "/.ovrq-install.part"));

    // Malformed blocks are refused before anything happens.
    std::vector<std::uint8_t> block = CCardChunkBlock{1, 0, true, "x", {1}}.Build();
    block[8] = 0x7F; // count far beyond 32,000
    EXPECT_FALSE(m_app.CallRemote(AppAction::kInstallCardFilesVfs, block).Ok());
    EXPECT_FALSE(m_app.CallRemote(AppAction::kMoveFiles, std::vector<std::uint8_t>(100)).Ok());
    std::vector<std::uint8_t> unterminated = CFileRequestBlock{}.Build();
    std::fill(unterminated.begin() + 24, unterminated.end(), 'a');
    EXPECT_FALSE(m_app.CallRemote(AppAction::kUpdateInstalledFiles, unterminated).Ok());
    EXPECT_FALSE(m_app.CallRemote(60002, {}).Ok());
}

TEST_F(HandheldAppTest, HsFlashInstallMovesTheInstalledDatabaseToTheCard) {
    ASSERT_TRUE(m_app.FileScan().Ok());
    device().Ram().Save(CStockContent(0).Application("Game", PalmCode("Game"), 0, false));
    Call(AppAction::kInstallCardFilesHsFlash, CFileRequestBlock{0, 1, 3, "Game.prc"}.Build());
    EXPECT_FALSE(device().Ram().Find("Game"));
    const std::uint32_t id = IdOf(1, "/PALM/Launcher/Game.prc");
    EXPECT_EQ(Catalog()[id].second.m_dwFolderId, 3u);
}

TEST_F(HandheldAppTest, IconsAreExportedIntoOvIconTemp) {
    Call(AppAction::kExportIcons, CIconRequestBlock{{PalmCode("TsH2")}}.Build());
    Call(AppAction::kExportIcons, CIconRequestBlock{{PalmCode("ChsG")}}.Build()); // on the card
    const CPalmDatabase temp = Db(OrvaneApp::kIconTempDb);
    ASSERT_EQ(temp.m_records.size(), 4u);
    const CPalmDatabase app = Db("Sheet Pro");
    const CIconTempRecord large = CIconTempRecord::Unpack(temp.m_records[0].m_data, "t");
    const CIconTempRecord small = CIconTempRecord::Unpack(temp.m_records[1].m_data, "t");
    EXPECT_EQ(large.m_dwCreator, PalmCode("TsH2"));
    EXPECT_EQ(large.m_dwIconSize, 1u);
    EXPECT_EQ(small.m_dwIconSize, 0u);
    EXPECT_EQ(large.m_strIconName, "TsH2");
    EXPECT_EQ(large.m_bitmapFamily, app.FindResource(PalmCode("tAIB"), 1000)->m_data);
    EXPECT_EQ(small.m_bitmapFamily, app.FindResource(PalmCode("tAIB"), 1001)->m_data);
    // Record layout: creator, size, then the NUL-terminated name.
    EXPECT_EQ(temp.m_records[0].m_data[7], 1);
    EXPECT_EQ(
        std::string(temp.m_records[0].m_data.begin() + 8, temp.m_records[0].m_data.begin() + 13),
        std::string("TsH2\0", 5));
    EXPECT_EQ(m_app.ExportIcons(PalmCode("none")).m_dwCode, AppResultCode::kNotFound);
    EXPECT_EQ(CIconExporter::IconNameFor(0x2E2F2E2E), "2E2F2E2E");
}

TEST_F(HandheldAppTest, FoldersMadeOnTheHandheldFormOneChain) {
    ASSERT_TRUE(m_app.FolderInit().Ok());
    std::uint32_t work = 0, games = 0, old = 0;
    ASSERT_TRUE(m_app.CreateFolder("Work", 0, &work).Ok());
    ASSERT_TRUE(m_app.CreateFolder("Games", 0, &games).Ok());
    ASSERT_TRUE(m_app.CreateFolder("Old", work, &old).Ok());
    EXPECT_FALSE(m_app.CreateFolder("Games", 0).Ok()); // same name beside it
    EXPECT_FALSE(m_app.CreateFolder("X", 999).Ok());   // no such parent
    ASSERT_TRUE(m_app.RenameFolder(games, "Play").Ok());

    std::vector<CFolderRecord> chain;
    for (const CPalmRecord& r : Db(OrvaneApp::kFolderDb).m_records) {
        EXPECT_EQ(r.m_bAttributes, PalmRecAttr::kDirty);
        chain.push_back(CFolderRecord::Unpack(r.m_data, "t"));
    }
    // Depth first, siblings by name as bytes: Play, Work, Old (under Work).
    std::map<std::uint32_t, CFolderRecord> byId;
    for (const CFolderRecord& f : chain) {
        byId[f.m_dwFolderId] = f;
    }
    EXPECT_EQ(byId[games].m_strName, "Play");
    EXPECT_EQ(byId[games].m_dwPrevId, 0u);
    EXPECT_EQ(byId[games].m_dwNextId, work);
    EXPECT_EQ(byId[work].m_dwNextId, old);
    EXPECT_EQ(byId[work].m_bHasChildren, 1);
    EXPECT_EQ(byId[old].m_dwParentId, work);
    EXPECT_EQ(byId[old].m_wDepth, 1);
    EXPECT_EQ(byId[old].m_dwNextId, 0u);

    // Filing, then deleting the folder with its subfolder: the file becomes unfiled.
    ASSERT_TRUE(m_app.FileScan().Ok());
    const std::uint32_t budget = IdOf(0, "Budget");
    ASSERT_TRUE(m_app.FileIntoFolder(budget, old).Ok());
    EXPECT_EQ(Catalog()[budget].second.m_dwFolderId, old);
    EXPECT_FALSE(m_app.FileIntoFolder(budget, 4711).Ok());
    Housekeeping(OrvaneApp::kOrvaneDb);
    Housekeeping(OrvaneApp::kFolderDb);
    ASSERT_TRUE(m_app.DeleteFolder(work).Ok());
    EXPECT_EQ(Catalog()[budget].second.m_dwFolderId, 0u);
    EXPECT_EQ(Catalog()[budget].first, PalmRecAttr::kDirty);
    int deleted = 0;
    for (const CPalmRecord& r : Db(OrvaneApp::kFolderDb).m_records) {
        deleted += r.IsDeleted() ? 1 : 0;
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(HandheldAppTest, PrefsRecordCarriesTheMemoryFigures) {
    ASSERT_TRUE(m_app.FileScan().Ok());
    const CPalmDatabase prefs = Db(OrvaneApp::kPrefsDb);
    ASSERT_EQ(prefs.m_records.size(), 1u);
    ASSERT_EQ(prefs.m_records[0].m_data.size(), CPrefsRecord::kSize);
    EXPECT_EQ(prefs.m_records[0].m_data[0], 'D');
    EXPECT_EQ(prefs.m_records[0].m_data[1], 'I');
    const CPrefsRecord di = CPrefsRecord::Unpack(prefs.m_records[0].m_data, "t");
    EXPECT_EQ(di.m_dwRamTotalKb, 16384u);
    EXPECT_LT(di.m_dwRamFreeKb, 16384u);
    EXPECT_GT(di.m_dwRamFreeKb, 16000u);
    EXPECT_EQ(di.m_dwCard1TotalKb, 8192u);
    EXPECT_LT(di.m_dwCard1FreeKb, 8192u);
    EXPECT_EQ(di.m_wCard1Kind, CardKind::kSd);
    EXPECT_EQ(di.m_wCard2Kind, 0xFFFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(di.m_block1.data())), "SD Card");

    // A file of 100 KB on the card changes the figures; the record is rewritten and marked.
    Housekeeping(OrvaneApp::kPrefsDb);
    ASSERT_TRUE(m_app.AddCardFile(1, "/big.bin", std::vector<std::uint8_t>(102400)).Ok());
    const CPalmDatabase after = Db(OrvaneApp::kPrefsDb);
    EXPECT_EQ(after.m_records[0].m_bAttributes, PalmRecAttr::kDirty);
    EXPECT_EQ(CPrefsRecord::Unpack(after.m_records[0].m_data, "t").m_dwCard1FreeKb,
              di.m_dwCard1FreeKb - 100);
}

} // namespace
