// orvane move, move-folder and delete: the storage rules and messages of the desktop program,
// run from the command line against a user data folder.

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/DataFile.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"
#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

// A user data folder with an SD card in slot 1: folder Work with Puzzle (application, RAM,
// 3000 bytes), Atlas.pdb and Notes.txt on the card, MemoDB; Atlas (RAM) unfiled.
class ChangeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFolderTree tree(DataFilePath(Data(), "folder.dat"));
        m_work = tree.CreateFolder(0, "Work");
        WriteBytes(
            DataFilePath(Data(), "files.dat"),
            FilesDatBytes({FileRecord("Puzzle", m_work, 0, "appl", 3000),
                           CardFile("Atlas.pdb", "DATA", 2048), CardFile("Notes.txt", ".txt", 10),
                           Memo("MemoDB"), FileRecord("Atlas", 0, 0, "DATA", 10)}));
        COVDeskConfig settings(Data());
        settings.m_wCard1Kind = 1;
        settings.m_wCard2Kind = 0xFFFF;
        settings.m_dwRamFree = 100;
        settings.m_dwCard1Free = 50;
        settings.Save();
        m_before = ReadBytes(DataFilePath(Data(), "files.dat"));
    }
    FilesDatRecord CardFile(const std::string& name, const std::string& type,
                            std::uint32_t size) const {
        FilesDatRecord r = FileRecord(name, m_work, 1, type, size);
        r.path = "/PALM/" + name;
        return r;
    }
    FilesDatRecord Memo(const std::string& name) const {
        FilesDatRecord r = FileRecord(name, m_work, 0, "DATA", 10);
        r.creator = "memo";
        r.aux = 1;
        return r;
    }
    std::string Data() const { return m_home.Path(); }
    CommandResult Orvane(std::vector<std::string> args) const {
        args.insert(args.begin() + 1, {"--data", Data()});
        return RunCommand(ORVANE_ORVANE_PATH, args);
    }
    // The saved entry of that name, storage and flags as "storage/flags/folder".
    std::string Saved(const std::string& name) const {
        CFileCatalog catalog(Data());
        EXPECT_TRUE(catalog.Load());
        for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
            if (e->m_strName == name) {
                return std::to_string(e->m_wStorage) + "/" + std::to_string(e->m_dwFlags) + "/" +
                       (e->m_dwFolderId == 0 ? "unfiled" : "filed");
            }
        }
        return catalog.DeleteListCount() > 0 ? "deleted" : "gone";
    }
    bool Unchanged() const { return ReadBytes(DataFilePath(Data(), "files.dat")) == m_before; }

    CTempHome m_home;
    std::uint32_t m_work = 0;
    std::vector<std::uint8_t> m_before;
};

TEST_F(ChangeCommandsTest, MoveRefusesByTheRulesAndQueuesTheRest) {
    const CommandResult result =
        Orvane({"move", "--to", "card1", "Puzzle", "MemoDB", "Atlas.pdb", "puzzle"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("orvane: message: Sorry, memos can only exist in RAM and cannot be "
                              "moved to an expansion card."),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("1 file moved to SD Card (2 KB); 1 file left as they were"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(Saved("Puzzle"), "1/130/filed"); // 0x0082
    EXPECT_EQ(Saved("MemoDB"), "0/0/filed");
    const COVDeskConfig settings(Data());
    EXPECT_EQ(settings.m_dwRamFree, 102u);
    EXPECT_EQ(settings.m_dwCard1Free, 48u);
}

TEST_F(ChangeCommandsTest, QuestionsAreAnsweredByTheOptionsOrNoWithoutATerminal) {
    // Atlas.pdb into RAM meets the RAM database Atlas.
    const struct {
        const char* option;
        int exitCode;
        const char* atlas;
    } cases[] = {{"", 1, "1/0/filed"}, {"--no", 1, "1/0/filed"}, {"--yes", 0, "0/66/filed"}};
    for (const auto& test : cases) {
        std::vector<std::string> args = {"move", "--to", "ram", "/PALM/Atlas.pdb"};
        if (*test.option != '\0') {
            args.push_back(test.option);
        }
        const CommandResult result = Orvane(args);
        EXPECT_EQ(result.exitCode, test.exitCode) << test.option << result.err;
        EXPECT_NE(result.err.find("orvane: message: Atlas.pdb exists on device. Overwrite?"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Saved("Atlas.pdb"), test.atlas) << test.option;
    }
}

TEST_F(ChangeCommandsTest, BadArgumentsChangeNothing) {
    const std::vector<std::string> cases[] = {
        {"move", "--to", "card1", "Puzzle", "Nowhere"},
        {"move", "--to", "card2", "Puzzle"},
        {"move-folder", "--to", "card1", "--folder", "999"},
        {"delete", "--yes", "Puzzle", "12345"},
        {"move", "--to", "card3", "Puzzle"},
        {"move", "--bogus", "Puzzle"},
    };
    for (const auto& args : cases) {
        const CommandResult result = Orvane(args);
        EXPECT_EQ(result.exitCode, 2) << args.back() << result.err;
        EXPECT_TRUE(Unchanged()) << args.back();
    }
}

TEST_F(ChangeCommandsTest, ADamagedSettingsRecordStopsTheCommandBeforeAnyChange) {
    WriteBytes(DataFilePath(Data(), "ovdskc.dat"), {1, 2, 3});
    const CommandResult result = Orvane({"move", "--to", "card1", "Puzzle"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ovdskc.dat"), std::string::npos) << result.err;
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(ReadBytes(DataFilePath(Data(), "ovdskc.dat")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ChangeCommandsTest, RefusedWhileTheDesktopProgramOrAHotSyncRuns) {
    {
        const CNamedMutex desktop(kDesktopMutexName, "is running and holds the user's data open");
        const CommandResult result = Orvane({"delete", "--yes", "Puzzle"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("(pid " + std::to_string(::getpid()) +
                                  ") is running and holds the user's data open"),
                  std::string::npos)
            << result.err;
    }
    {
        const CHotSyncLock hotSync;
        const CommandResult result = Orvane({"move", "--to", "card1", "Puzzle"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("(pid " + std::to_string(::getpid()) + ") is running a HotSync"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_TRUE(Unchanged());
}

TEST_F(ChangeCommandsTest, DeleteAsksFirstAndShortcutOnlyUnfiles) {
    CommandResult result = Orvane({"delete", "Puzzle"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("nothing deleted"), std::string::npos) << result.err;
    EXPECT_TRUE(Unchanged());

    result = Orvane({"delete", "--shortcut", "Atlas.pdb"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Saved("Atlas.pdb"), "1/2/unfiled");

    result = Orvane({"delete", "--yes", "Puzzle"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Saved("Puzzle"), "deleted");
}

TEST_F(ChangeCommandsTest, MoveFolderTakesTheFilteredFilesOfTheFolder) {
    const CommandResult result = Orvane(
        {"move-folder", "--to", "ram", "--folder", std::to_string(m_work), "--kind", "other"});
    // Notes.txt is named though "other" would list it, Atlas.pdb moves, no question is asked.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("/PALM/Notes.txt cannot be moved to Palm RAM"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Overwrite?"), std::string::npos) << result.err;
    EXPECT_EQ(Saved("Atlas.pdb"), "0/66/filed");
}

} // namespace

namespace {

// orvane cancel takes back what move and delete queued, each file to exactly what it was, and a
// word that names no file with a pending change ends it before anything is taken back.
TEST_F(ChangeCommandsTest, CancelTakesBackWhatMoveAndDeleteQueued) {
    {
        // files.dat as the catalog writes it, each folder's entries in name order.
        CFileCatalog catalog(Data());
        ASSERT_TRUE(catalog.Load());
        ASSERT_TRUE(catalog.Save());
        m_before = ReadBytes(DataFilePath(Data(), "files.dat"));
    }
    ASSERT_EQ(Orvane({"move", "--to", "card1", "Puzzle"}).exitCode, 0);
    ASSERT_EQ(Orvane({"delete", "--yes", "Atlas"}).exitCode, 0);
    ASSERT_FALSE(Unchanged());
    const CommandResult unknown = Orvane({"cancel", "Puzzle", "MemoDB"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("no file with a pending change is named or numbered \"MemoDB\""),
              std::string::npos)
        << unknown.err;
    EXPECT_EQ(Saved("Puzzle"), "1/130/filed");

    const CommandResult cancelled = Orvane({"cancel", "puzzle", "Atlas"});
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.err;
    EXPECT_NE(cancelled.out.find("2 files taken back"), std::string::npos) << cancelled.out;
    EXPECT_TRUE(Unchanged());
    const COVDeskConfig settings(Data());
    EXPECT_EQ(settings.m_dwRamFree, 100u);
    EXPECT_EQ(settings.m_dwCard1Free, 50u);
    EXPECT_EQ(Orvane({"cancel", "Puzzle"}).exitCode, 2); // nothing left to take back
}

} // namespace
