// Taking queued changes back: Undo and Cancel bring files.dat back byte for byte, and the
// install queue, the PC file links and the free figures to what they were, in the same session
// and in the next one (the journal in ovundo.dat), but not after a HotSync.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/EntryFlags.h"
#include "catalog/NodeKind.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/install/CFixedInstallAnswers.h"
#include "desktop/session/CDesktopSession.h"
#include "palm/FourCharCode.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "Ann Example";

// Everything a queued change touches, as the files hold it.
struct SUserFiles {
    std::vector<std::uint8_t> filesDat;
    std::map<std::string, std::vector<std::uint8_t>> queue; // file name -> bytes
    std::map<std::string, std::string> links;
    std::vector<std::uint32_t> figures; // RAM, card 1, card 2 free
    bool operator==(const SUserFiles&) const = default;
};

// A HotSync user after a HotSync: folders Work (with Reports below) and Games, files in RAM and
// on an SD card, two pending installs (Queued.prc for RAM, CardApp.prc for the card), and PC files
// to install.
class TakeBackTest : public testing::Test {
protected:
    TakeBackTest() {
        EXPECT_EQ(AddHotSyncUser(kUser, 4242), 0);
        EXPECT_EQ(GetHotSyncUserFolderPathByName(kUser, m_strUserFolder), 0);
        m_strData = m_strUserFolder + "Orvane/";
        fs::create_directories(m_strData);
        CMessageBoxService::Instance().InstallBackend(m_messages);
        CFolderTree tree(m_strData + "folder.dat");
        m_work = tree.CreateFolder(0, "Work");
        m_reports = tree.CreateFolder(m_work, "Reports");
        m_games = tree.CreateFolder(0, "Games");
        EXPECT_TRUE(tree.Save());
        {
            COVDeskConfig settings(m_strData);
            settings.m_wCard1Kind = kCardKindSd;
            settings.m_strCard1Name = "SD Card";
            settings.m_dwRamFree = 500;
            settings.m_dwCard1Free = 300;
            EXPECT_TRUE(settings.Save());
        }
        CFileCatalog catalog(m_strData);
        std::uint32_t id = 1;
        const auto add = [&](const std::string& name, std::uint32_t folder, std::uint16_t storage,
                             std::uint32_t size) {
            auto entry = std::make_unique<CFileEntry>();
            entry->m_dwDeviceId = id++;
            entry->m_strName = name;
            entry->m_strPath = storage == 0 ? "" : "/PALM/Launcher/" + name + ".pdb";
            entry->m_dwFolderId = folder;
            entry->m_wStorage = storage;
            entry->m_dwSize = size;
            entry->m_dwType = PalmCode("DATA");
            entry->m_dwCreator = PalmCode("tEst");
            catalog.InsertIntoFolder(std::move(entry));
        };
        add("Zeta", m_games, 0, 4096); // the first group of the file
        add("Budget", m_work, 0, 20 * 1024);
        add("Letters", m_work, 0, 3000);
        add("Photos", m_work, 1, 9000);
        add("Report", m_reports, 0, 2048);
        add("Loose", 0, 0, 100);
        EXPECT_TRUE(catalog.Save());
        GetFileCatalog(m_strData, false);
        {
            CPcLinkMap links(m_strData);
            CFixedInstallAnswers toRam(0);
            CFixedInstallAnswers toCard(1);
            const COVDeskConfig settings(m_strData);
            CPendingInstallQueue queue(kUser, settings.m_wCard1Kind);
            CFileInstaller(settings, queue, toRam, nullptr, &links)
                .InstallFile(m_work, PcFile("Queued.prc"));
            CFileInstaller(settings, queue, toCard, nullptr, &links)
                .InstallFile(m_reports, PcFile("CardApp.prc"));
        }
        ReleaseFileCatalog();
    }
    ~TakeBackTest() override {
        m_session.reset();
        CMessageBoxService::Instance().InstallBackend(nullptr);
    }

    std::string PcFile(const std::string& name) const {
        const std::string path = m_home.Path() + "/pc/" + name;
        fs::create_directories(m_home.Path() + "/pc");
        WriteBytes(path, {'P', 'C', static_cast<std::uint8_t>(name.size())});
        return path;
    }
    // A session as the program or a command opens it; the one held before ends first.
    CDesktopSession& Open() {
        m_session.reset();
        m_session =
            std::make_unique<CDesktopSession>(m_strData, kUser, CDesktopSession::EClose::WriteBack);
        EXPECT_TRUE(m_session->OpenCatalog());
        EXPECT_TRUE(m_session->OpenFolders());
        m_session->OpenSettings();
        return *m_session;
    }
    SUserFiles Files() const {
        SUserFiles files;
        files.filesDat = ReadBytes(m_strData + "files.dat");
        const std::string queue = m_strUserFolder + kInstallQueueFolderName;
        if (fs::is_directory(queue)) {
            for (const auto& file : fs::directory_iterator(queue)) {
                files.queue[file.path().filename().string()] = ReadBytes(file.path().string());
            }
        }
        files.links = CPcLinkMap(m_strData).Links();
        const COVDeskConfig settings(m_strData);
        files.figures = {settings.m_dwRamFree, settings.m_dwCard1Free, settings.m_dwCard2Free};
        return files;
    }
    std::vector<CFileEntry*> Entries(const std::vector<std::string>& names) const {
        std::vector<CFileEntry*> entries;
        for (const std::string& name : names) {
            CFileCatalog& catalog = *m_session->Catalog();
            for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
                 entry = catalog.GetNext()) {
                if (entry->m_strName == name) {
                    entries.push_back(entry);
                }
            }
        }
        EXPECT_EQ(entries.size(), names.size());
        return entries;
    }
    CListFilter EveryFile() const {
        CListFilter filter;
        filter.m_nKind = kNodeUserFolder;
        filter.m_nStorage = kStorageEverywhere;
        return filter;
    }

    CTempHome m_home;
    std::string m_strUserFolder;
    std::string m_strData;
    std::uint32_t m_work = 0;
    std::uint32_t m_reports = 0;
    std::uint32_t m_games = 0;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
    std::unique_ptr<CDesktopSession> m_session;
};

struct SBatchCase {
    const char* label;
    std::function<void(CDesktopSession&)> batch;
};

// Each kind of batch, taken back by Undo in the session that made it and in the next one.
TEST_F(TakeBackTest, UndoBringsEveryFileBackAsItWas) {
    const std::vector<SBatchCase> cases = {
        {"Install",
         [this](CDesktopSession& session) {
             CFixedInstallAnswers toRam(0);
             session.Install(toRam, nullptr, [&](CFileInstaller& installer) {
                 return installer.InstallEach(m_games, {PcFile("Game.prc"), PcFile("Notes.prc")});
             });
         }},
        {"Move To SD Card",
         [this](CDesktopSession& session) {
             session.MoveToCard(Entries({"Budget", "Queued", "Zeta"}), 1);
         }},
        {"Move To RAM",
         [this](CDesktopSession& session) {
             session.MoveToRam(Entries({"Photos", "CardApp.prc"}));
         }},
        {"Delete",
         [this](CDesktopSession& session) {
             session.Delete(Entries({"Letters", "Queued", "Zeta"}), EDeleteChoice::DeleteFile);
         }},
        {"Delete Shortcut",
         [this](CDesktopSession& session) {
             session.Delete(Entries({"Zeta", "Report"}), EDeleteChoice::DeleteShortcut);
         }},
        {"Move To SD Card",
         [this](CDesktopSession& session) {
             CListFilter filter = EveryFile();
             session.MoveFolderFiles(m_work, 1, filter);
         }},
    };
    for (const SBatchCase& test : cases) {
        for (const bool nextSession : {false, true}) {
            const SUserFiles before = Files();
            test.batch(Open());
            ASSERT_NE(Files(), before) << test.label;
            EXPECT_EQ(m_session->UndoLabel(), test.label);
            if (nextSession) {
                Open();
            }
            const STakeBackResult undone = m_session->Undo();
            EXPECT_GT(undone.nTakenBack, 0) << test.label;
            EXPECT_EQ(undone.nChangedSince, 0) << test.label;
            EXPECT_TRUE(undone.refusals.empty()) << test.label;
            m_session.reset();
            EXPECT_EQ(Files(), before) << test.label << (nextSession ? " (next session)" : "");
            EXPECT_FALSE(Open().UndoLabel()) << test.label;
        }
    }
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{});
}

// Undo takes back the newest batch first; Cancel takes back all an entry's changes and leaves
// the other entries' as they are.
TEST_F(TakeBackTest, UndoGoesBackBatchByBatchAndCancelEntryByEntry) {
    const SUserFiles start = Files();
    CDesktopSession& session = Open();
    session.MoveToCard(Entries({"Budget", "Letters"}), 1);
    const SUserFiles afterFirst = Files();
    session.MoveToRam(Entries({"Budget"}));
    session.Delete(Entries({"Report"}), EDeleteChoice::DeleteFile);
    EXPECT_EQ(session.PendingChanges().size(), 3u); // Report, Budget (two moves), Letters

    Open();
    EXPECT_EQ(m_session->UndoLabel(), "Delete");
    EXPECT_EQ(m_session->Cancel(Entries({"Budget"})).nTakenBack, 2); // both its moves
    EXPECT_EQ(m_session->Undo().nTakenBack, 1);                      // the deletion
    EXPECT_EQ(m_session->UndoLabel(), "Move To SD Card");
    EXPECT_EQ(m_session->Cancel(Entries({"Letters"})).nTakenBack, 1);
    EXPECT_FALSE(m_session->UndoLabel());
    m_session.reset();
    EXPECT_EQ(Files(), start);
    EXPECT_NE(afterFirst, start);
}

TEST_F(TakeBackTest, AnEntryChangedSinceIsLeftAsItIs) {
    CDesktopSession& session = Open();
    session.MoveToCard(Entries({"Budget", "Letters"}), 1);
    session.FileEntries(m_games, Entries({"Letters"}));
    EXPECT_EQ(session.UndoLabel(), "Move To SD Card");
    const STakeBackResult undone = session.Undo();
    EXPECT_EQ(undone.nTakenBack, 1);
    EXPECT_EQ(undone.nChangedSince, 0); // Letters' move is no longer pending: it is not tried
    EXPECT_EQ(Entries({"Letters"}).front()->m_wStorage, 1);
    EXPECT_EQ(Entries({"Budget"}).front()->m_wStorage, 0);
    EXPECT_FALSE(session.UndoLabel());
}

// A HotSync carries the queued changes out and writes files.dat: nothing is left to take back.
TEST_F(TakeBackTest, AfterAHotSyncNothingIsTakenBack) {
    Open().MoveToCard(Entries({"Budget"}), 1);
    m_session.reset();
    {
        // The HotSync's catalog: the move carried out.
        CFileCatalog synced(m_strData);
        ASSERT_TRUE(synced.Load());
        for (CFileEntry* entry = synced.GetFirst(); entry != nullptr; entry = synced.GetNext()) {
            entry->m_dwFlags &= ~(OV_ENTRY_CHANGED | OV_ENTRY_MOVE_TO_CARD);
        }
        ASSERT_TRUE(synced.Save());
    }
    EXPECT_FALSE(Open().UndoLabel());
    EXPECT_TRUE(m_session->PendingChanges().empty());
    EXPECT_EQ(m_session->Undo().nTakenBack, 0);
}

// A pending install whose PC file has gone since it was deleted cannot go back into the queue:
// its deletion stays, with the reason.
TEST_F(TakeBackTest, APendingInstallThatCannotBeQueuedAgainStaysDeleted) {
    Open().Delete(Entries({"Queued"}), EDeleteChoice::DeleteFile);
    fs::remove(m_home.Path() + "/pc/Queued.prc");
    const STakeBackResult undone = m_session->Undo();
    EXPECT_EQ(undone.nTakenBack, 0);
    ASSERT_EQ(undone.refusals.size(), 1u);
    EXPECT_NE(undone.refusals[0].find("Queued.prc cannot be put back into the install queue"),
              std::string::npos)
        << undone.refusals[0];
    EXPECT_TRUE(m_session->UndoLabel()); // still there to take back once the file is back
}

} // namespace
