// PC files installed by the desktop program's installer (and by orvane install, which runs the
// same rules) are on the handheld after the next HotSync, in the folder they were installed
// into.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "catalog/CardKind.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/install/CFixedInstallAnswers.h"
#include "desktop/session/CDesktopSession.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// Installs the same PC files through two front ends, the installer classes called in this process
// and the `orvane` command, and expects the same outcome from both. Each test makes a file, passes
// it to Install, runs a HotSync and then checks the handheld's listing, the catalog or the bytes
// on the card. The in-process way uses a shared catalog and message box service, which Install
// sets up before the installer runs and gives back afterwards. A second fixture repeats the idea
// with another kind of card.
enum class EFrontEnd { Installer, Command };

class InstallFilesTest : public RoutedHotSyncTest<std::tuple<EHotSyncRoute, EFrontEnd>> {
protected:
    void SetUp() override { SyncOk(); }

    // A resource database "Game", creator 'GaMe', as a PC file.
    std::string GamePrc() const {
        const std::string path = m_home.Path() + "/pc/Game.prc";
        std::filesystem::create_directories(m_home.Path() + "/pc");
        SavePalmDatabaseFile(path, GameApplication(std::vector<std::uint8_t>(300, 0x4E)));
        return path;
    }
    // A record database "MyDataU" in a file named as a download would name it.
    std::string DownloadedPdb() const {
        CPalmDatabase db;
        db.m_strName = "MyDataU";
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("MyDt");
        db.m_records.push_back({0, 0x1001, {'r', 'o', 'w'}});
        const std::string path = m_home.Path() + "/pc/My Data \xc3\xbc.pdb";
        std::filesystem::create_directories(m_home.Path() + "/pc");
        SavePalmDatabaseFile(path, db);
        return path;
    }
    // The HotSync found the installed database in RAM and filed it, in the catalog too.
    void ExpectFiledInRam(const std::string& name, std::uint32_t folderId) const {
        EXPECT_EQ(HotSyncLog().find("no installed file"), std::string::npos) << HotSyncLog();
        const nlohmann::json listed = ListedFile(name);
        ASSERT_NE(listed, nullptr) << Listing();
        EXPECT_EQ(listed["folder"], folderId);
        EXPECT_EQ(CatalogEntry(name).m_dwFolderId, folderId);
    }
    // The PC file linked to the entry name, empty when there is no link.
    std::string LinkOf(const std::string& name) const {
        std::string path;
        CPcLinkMap(DataFolder()).Lookup(name, path);
        return path;
    }
    std::string NotesTxt() const {
        const std::string path = m_home.Path() + "/pc/notes.txt";
        std::filesystem::create_directories(m_home.Path() + "/pc");
        WriteBytes(path, {'b', 'u', 'y', ' ', 'm', 'i', 'l', 'k', '\r', '\n', 0, 0xFF});
        return path;
    }
    void Install(const std::string& path, std::uint32_t folderId, const std::string& to) const {
        if (CaseOf() == EFrontEnd::Command) {
            const CommandResult result =
                RunCommand(ORVANE_ORVANE_PATH, {"install", "--user", kUser, "--yes", "--folder",
                                                std::to_string(folderId), "--to", to, path});
            EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
            return;
        }
        // Yes to the reinstall question, as --yes answers it.
        auto answers = std::make_shared<CScriptedMessageBox>();
        answers->QueueAnswer(true);
        CMessageBoxService::Instance().InstallBackend(answers);
        {
            const auto session = OpenSession();
            CFixedInstallAnswers dialogs(to == "ram" ? 0 : 1);
            EXPECT_EQ(session->Install(dialogs, nullptr,
                                       [&](CFileInstaller& installer) {
                                           return installer.InstallFile(folderId, path);
                                       }),
                      1);
        }
        CMessageBoxService::Instance().InstallBackend(nullptr);
    }
    // Moves the pending install of that name to storage 0, 1 or 2.
    void MovePending(const std::string& name, std::uint16_t to) const {
        if (CaseOf() == EFrontEnd::Command) {
            const CommandResult moved = RunCommand(
                ORVANE_ORVANE_PATH, {"move", "--user", kUser, "--to",
                                     to == 0 ? "ram" : "card" + std::to_string(to), name});
            EXPECT_EQ(moved.exitCode, 0) << moved.err << moved.out;
            return;
        }
        const auto session = OpenSession();
        CFileCatalog& catalog = *session->Catalog();
        CFileEntry* entry = catalog.GetFirst();
        while (entry != nullptr && entry->m_strName != name) {
            entry = catalog.GetNext();
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ((to == 0 ? session->MoveToRam({entry}) : session->MoveToCard({entry}, to)).nDone,
                  1);
    }
    // The user's data as the desktop program opens it, written back when it ends.
    std::unique_ptr<CDesktopSession> OpenSession() const {
        auto session = std::make_unique<CDesktopSession>(DataFolder(), kUser,
                                                         CDesktopSession::EClose::WriteBack);
        EXPECT_TRUE(session->OpenCatalog());
        session->OpenSettings();
        return session;
    }
};

TEST_P(InstallFilesTest, PalmFileGoesIntoRamAndItsFolder) {
    const std::uint32_t games = HandheldFolderId("Games");
    ASSERT_NE(games, 0u);
    Install(GamePrc(), games, "ram");
    SyncOk();

    const nlohmann::json game = ListedFile("Game");
    ASSERT_NE(game, nullptr) << Listing();
    EXPECT_EQ(game["folder"], games);
    const CFileEntry entry = CatalogEntry("Game");
    EXPECT_EQ(entry.m_dwFlags, 0u);
    EXPECT_EQ(entry.m_dwFolderId, games);
    // The catalog must hold the size that the handheld reports; the check against 0 below rules
    // out that both merely agree on nothing.
    EXPECT_EQ(entry.m_dwSize, game["size"].get<std::uint32_t>());
    EXPECT_NE(entry.m_dwSize, 0u);
}

// The handheld installs the file under its database's name: the entry has that name, so the
// HotSync files it into its folder and the link still finds it afterwards.
TEST_P(InstallFilesTest, DatabaseNamedOtherThanItsFileKeepsItsFolderAndLink) {
    const std::uint32_t work = HandheldFolderId("Work");
    ASSERT_NE(work, 0u);
    const std::string pdb = DownloadedPdb();
    Install(pdb, work, "ram");
    SyncOk();

    ExpectFiledInRam("MyDataU", work);
    EXPECT_EQ(LinkOf("MyDataU"), pdb);
}

// A pending card install moved to RAM takes the name the handheld will know it by there.
TEST_P(InstallFilesTest, DatabaseMovedFromTheCardToRamKeepsItsFolder) {
    const std::uint32_t work = HandheldFolderId("Work");
    ASSERT_NE(work, 0u);
    Install(DownloadedPdb(), work, "card1");
    MovePending("My Data \xc3\xbc.pdb", 0);
    SyncOk();

    ExpectFiledInRam("MyDataU", work);
}

// The card already holds a Notes.txt: the question is answered Yes and both are on the card.
TEST_P(InstallFilesTest, TextFileLandsOnTheCardByteForByte) {
    const std::string notes = NotesTxt();
    Install(notes, 0, "card1");
    SyncOk();

    // The lookup is case-sensitive, so the Notes.txt already on the card cannot be taken for the
    // new notes.txt.
    const nlohmann::json onCard = ListedFile("notes.txt", "card1");
    ASSERT_NE(onCard, nullptr) << Listing();
    // The listed path starts at the card's root, so the card's folder in the device is put in
    // front of it.
    EXPECT_EQ(ReadBytes(Device() + "/card1" + onCard["path"].get<std::string>()), ReadBytes(notes));
    EXPECT_EQ(CatalogEntry("notes.txt", 1).m_dwFlags, 0u);
}

TEST_P(InstallFilesTest, PendingRamInstallMovedToACardEndsUpOnTheCardOnly) {
    const std::string game = GamePrc();
    Install(game, 0, "ram");
    MovePending("Game", 1);
    SyncOk();

    EXPECT_EQ(ListedFile("Game"), nullptr) << Listing();
    const nlohmann::json onCard = ListedFile("Game.prc", "card1");
    ASSERT_NE(onCard, nullptr) << Listing();
    EXPECT_EQ(ReadBytes(Device() + "/card1" + onCard["path"].get<std::string>()), ReadBytes(game));
}

// Moved to RAM before the HotSync, it takes its RAM name, by which the HotSync files it.
TEST_P(InstallFilesTest, PendingCardInstallMovedToRamLandsInItsFolder) {
    const std::uint32_t games = HandheldFolderId("Games");
    Install(GamePrc(), games, "card1");
    MovePending("Game.prc", 0);
    EXPECT_EQ(CatalogEntry("Game").m_dwFlags, 0x0021u);
    if (CaseOf() == EFrontEnd::Command) { // the front end carries the link along
        std::string linked;
        EXPECT_TRUE(CPcLinkMap(DataFolder()).Lookup("Game", linked));
    }
    SyncOk();

    const nlohmann::json game = ListedFile("Game");
    ASSERT_NE(game, nullptr) << Listing();
    EXPECT_EQ(game["folder"], games) << HotSyncLog();
    EXPECT_EQ(CatalogEntry("Game").m_dwFolderId, games);
    EXPECT_EQ(ListedFile("Game.prc", "card1"), nullptr);
}

// Both front ends on the direct route; the other routes with one, since the front end's work is
// done before the HotSync.
std::string FrontEndName(EFrontEnd frontEnd) {
    return frontEnd == EFrontEnd::Installer ? "DesktopRules" : "Orvane";
}
INSTANTIATE_TEST_SUITE_P(FrontEnds, InstallFilesTest,
                         ::testing::Combine(::testing::Values(EHotSyncRoute::Direct),
                                            ::testing::Values(EFrontEnd::Installer,
                                                              EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));
INSTANTIATE_TEST_SUITE_P(Routes, InstallFilesTest,
                         ::testing::Combine(::testing::ValuesIn(NetworkRoutes()),
                                            ::testing::Values(EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));

class HsFlashInstallTest : public InstallFilesTest {
protected:
    // The fixture's handheld, with an HS Flash module in slot 1 instead of the SD card.
    void SetUp() override {
        std::filesystem::remove_all(Device());
        const CommandResult made = MakeDevice({"--card1", "hsflash:8192"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        SyncOk();
    }
};

TEST_P(HsFlashInstallTest, PalmFileForTheCardTakesTheInstallQueue) {
    const std::string game = GamePrc();
    Install(game, 0, "card1");
    // This is checked before the HotSync, while the file is still waiting in the queue.
    EXPECT_TRUE(std::filesystem::exists(m_home.Path() + "/.local/share/hotsync/" + kUser +
                                        "/Install/Game.prc"));
    SyncOk();

    EXPECT_EQ(ListedFile("Game"), nullptr) << Listing();
    const nlohmann::json onCard = ListedFile("Game.prc", "card1");
    ASSERT_NE(onCard, nullptr) << Listing();
    EXPECT_TRUE(InCatalog("Game.prc", 1));
}

// The database reaches the card from RAM only when the HotSync finds it there by its name.
TEST_P(HsFlashInstallTest, DatabaseNamedOtherThanItsFileReachesTheCard) {
    const std::string pdb = DownloadedPdb();
    Install(pdb, 0, "card1");
    SyncOk();

    EXPECT_EQ(ListedFile("MyDataU"), nullptr) << Listing();
    ASSERT_NE(ListedFile("MyDataU.pdb", "card1"), nullptr) << Listing();
    EXPECT_TRUE(InCatalog("MyDataU.pdb", 1));
    EXPECT_EQ(LinkOf("MyDataU.pdb"), pdb);
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, HsFlashInstallTest,
                         ::testing::Combine(::testing::Values(EHotSyncRoute::Direct),
                                            ::testing::Values(EFrontEnd::Installer,
                                                              EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));
INSTANTIATE_TEST_SUITE_P(Routes, HsFlashInstallTest,
                         ::testing::Combine(::testing::ValuesIn(NetworkRoutes()),
                                            ::testing::Values(EFrontEnd::Command)),
                         RouteAndCaseTestName<EFrontEnd>(FrontEndName));

// `orvane install` says why it did not install a file: the summary's "see the messages above"
// has a message above.
class InstallCommandTest : public HotSyncFixture {
protected:
    void SetUp() override { SyncOk(); }
};

TEST_F(InstallCommandTest, EveryRefusalSaysWhy) {
    std::filesystem::create_directories(m_home.Path() + "/pc");
    const std::string big = m_home.Path() + "/pc/Big.prc";
    WriteBytes(big, std::vector<std::uint8_t>(150000, 'B'));
    const std::string newline = m_home.Path() + "/pc/Ga\nme.prc";
    WriteBytes(newline, {'P', 'C'});
    const auto install = [&](const std::string& path) {
        return RunCommand(ORVANE_ORVANE_PATH, {"install", "--user", kUser, path});
    };
    CommandResult full;
    {
        const CFileSizeLimit limit(100000); // the queue's disk is full
        full = install(big);
    }
    const CommandResult control = install(newline);

    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find(big + " cannot be installed: cannot write "), std::string::npos)
        << full.err;
    EXPECT_NE(full.err.find(std::strerror(EFBIG)), std::string::npos) << full.err;
    EXPECT_EQ(control.exitCode, 1);
    // The message is one line: the newline of the name is shown as a blank.
    EXPECT_NE(control.err.find("/pc/Ga me.prc cannot be installed: the install queue cannot keep a "
                               "file whose name holds a control character."),
              std::string::npos)
        << control.err;
    EXPECT_FALSE(InCatalog("Big"));
}

} // namespace
