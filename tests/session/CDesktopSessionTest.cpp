// The desktop session: one user's stores, settings record and install queue, and the changes
// the program and the command make through it.

#include "desktop/session/CDesktopSession.h"

#include <gtest/gtest.h>

#include <filesystem>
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
#include "palm/FourCharCode.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kUser = "Ann Example";

// A HotSync user whose data folder holds a folder tree (Work with Reports below it) and a
// catalog; the stores are written before each session opens them.
class CDesktopSessionTest : public testing::Test {
protected:
    CDesktopSessionTest() {
        EXPECT_EQ(AddHotSyncUser(kUser, 4242), 0);
        EXPECT_EQ(GetHotSyncUserFolderPathByName(kUser, m_strUserFolder), 0);
        m_strData = m_strUserFolder + "Orvane/";
        std::filesystem::create_directories(m_strData);
        CMessageBoxService::Instance().InstallBackend(m_messages);
        CFolderTree tree(m_strData + "folder.dat");
        m_work = tree.CreateFolder(0, "Work");
        m_reports = tree.CreateFolder(m_work, "Reports");
        EXPECT_TRUE(tree.Save());
        WriteCatalog({});
    }
    ~CDesktopSessionTest() override {
        m_session.reset();
        CMessageBoxService::Instance().InstallBackend(nullptr);
    }

    struct SEntry {
        std::string name;
        std::uint32_t folderId = 0;
        std::uint16_t storage = 0;
        std::uint32_t size = 100;
    };
    void WriteCatalog(const std::vector<SEntry>& entries) const {
        CFileCatalog catalog(m_strData);
        for (const SEntry& spec : entries) {
            auto entry = std::make_unique<CFileEntry>();
            entry->m_strName = spec.name;
            entry->m_strPath = spec.storage == 0 ? "" : "/PALM/" + spec.name + ".pdb";
            entry->m_dwFolderId = spec.folderId;
            entry->m_wStorage = spec.storage;
            entry->m_dwSize = spec.size;
            entry->m_dwType = PalmCode("DATA");
            entry->m_dwDeviceId = static_cast<std::uint32_t>(catalog.FiledCount()) + 1;
            catalog.InsertIntoFolder(std::move(entry));
        }
        EXPECT_TRUE(catalog.Save());
    }
    void WriteSettings(std::uint16_t card1Kind, std::uint16_t card2Kind) const {
        COVDeskConfig record(m_strData);
        record.m_wCard1Kind = card1Kind;
        record.m_wCard2Kind = card2Kind;
        record.m_strCard1Name = CardDisplayName(card1Kind);
        record.m_strCard2Name = CardDisplayName(card2Kind);
        record.m_dwRamFree = 100;
        record.m_dwCard1Free = 50;
        record.m_dwCard2Free = 10;
        EXPECT_TRUE(record.Save());
    }
    CDesktopSession& Open(CDesktopSession::EClose close = CDesktopSession::EClose::LeaveAsSaved) {
        m_session.reset();
        m_session = std::make_unique<CDesktopSession>(m_strData, kUser, close);
        EXPECT_TRUE(m_session->OpenCatalog());
        EXPECT_TRUE(m_session->OpenFolders());
        m_session->OpenSettings();
        return *m_session;
    }
    CFileEntry* Entry(const std::string& name) const {
        CFileCatalog& catalog = *m_session->Catalog();
        for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
            if (entry->m_strName == name) {
                return entry;
            }
        }
        return nullptr;
    }
    std::vector<CFileEntry> Saved() const {
        CFileCatalog saved(m_strData);
        EXPECT_TRUE(saved.Load());
        std::vector<CFileEntry> entries;
        for (CFileEntry* entry = saved.GetFirst(); entry != nullptr; entry = saved.GetNext()) {
            entries.push_back(*entry);
        }
        return entries;
    }
    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        const std::string queue = m_strUserFolder + kInstallQueueFolderName;
        if (std::filesystem::is_directory(queue)) {
            for (const auto& file : std::filesystem::directory_iterator(queue)) {
                names.push_back(file.path().filename().string());
            }
        }
        return names;
    }

    CTempHome m_home;
    std::string m_strUserFolder;
    std::string m_strData;
    std::uint32_t m_work = 0;
    std::uint32_t m_reports = 0;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
    std::unique_ptr<CDesktopSession> m_session;
};

TEST_F(CDesktopSessionTest, CardsComeFromTheRecordRead) {
    CDesktopSession unopened(m_strData, kUser, CDesktopSession::EClose::LeaveAsSaved);
    EXPECT_EQ(unopened.CardKind(1), kCardKindNone);
    EXPECT_EQ(unopened.CardName(2), "No Card");
    EXPECT_EQ(Open().CardKind(1), kCardKindNone); // no ovdskc.dat yet
    WriteSettings(kCardKindSd, kCardKindCompactFlash);
    Open();
    // A later ovdskc.dat changes nothing in the session: its record is the one source.
    WriteSettings(kCardKindNone, kCardKindNone);
    EXPECT_EQ(m_session->CardKind(1), kCardKindSd);
    EXPECT_EQ(m_session->CardKind(2), kCardKindCompactFlash);
    EXPECT_EQ(m_session->CardKind(3), kCardKindNone);
    EXPECT_EQ(m_session->CardName(1), "SD Card");
    EXPECT_EQ(m_session->CardName(0), "No Card");
    CFixedInstallAnswers answers(1);
    std::vector<SMemoryLine> lines;
    m_session->Install(answers, nullptr, [&](CFileInstaller& installer) {
        lines = installer.MemoryLines();
        return 0;
    });
    EXPECT_EQ(lines, (std::vector<SMemoryLine>{{"RAM", 0}, {"SD Card", 1}, {"CompactFlash", 2}}));
}

TEST_F(CDesktopSessionTest, FreeFiguresFollowEachBatchAndNeverWrap) {
    struct SCase {
        std::uint32_t bytes;
        std::uint16_t from;
        std::uint16_t to;
        std::uint32_t ram, card1, card2;
    };
    // RAM 100 KB free, card 1 50 KB, card 2 10 KB before each move. A move into RAM changes no
    // card's figure.
    const SCase cases[] = {
        {20 * 1024, 0, 1, 120, 30, 10}, {60 * 1024, 0, 1, 160, 0, 10},
        {20 * 1024, 0, 2, 120, 50, 0},  {200 * 1024, 2, 0, 0, 50, 10},
        {1023, 1, 0, 100, 50, 10},      {5 * 1024, 1, 2, 105, 50, 5},
    };
    for (const SCase& test : cases) {
        WriteCatalog({{"File", m_work, test.from, test.bytes}});
        WriteSettings(kCardKindSd, kCardKindSd);
        CDesktopSession& session = Open();
        std::vector<bool> told;
        session.OnFreeSpaceChanged([&](bool saved) { told.push_back(saved); });
        const SBatchResult moved = test.to == 0 ? session.MoveToRam({Entry("File")})
                                                : session.MoveToCard({Entry("File")}, test.to);
        EXPECT_EQ(moved.nDone, 1);
        EXPECT_EQ(told, std::vector<bool>{true});
        const COVDeskConfig saved(m_strData);
        EXPECT_EQ(saved.m_dwRamFree, test.ram) << test.bytes;
        EXPECT_EQ(saved.m_dwCard1Free, test.card1) << test.bytes;
        EXPECT_EQ(saved.m_dwCard2Free, test.card2) << test.bytes;
    }
}

// The installer and the moves share the session's queue: a pending install moved onto a card
// leaves the install queue, takes its card name and keeps its PC file link.
TEST_F(CDesktopSessionTest, APendingInstallMovedOntoACardLeavesTheQueueWithItsLink) {
    WriteSettings(kCardKindSd, kCardKindNone);
    const std::string pcFile = m_home.Path() + "/Game.prc";
    WriteBytes(pcFile, {1, 2, 3});
    CDesktopSession& session = Open();
    CFixedInstallAnswers toRam(0);
    EXPECT_EQ(session.Install(
                  toRam, nullptr,
                  [&](CFileInstaller& installer) { return installer.InstallFile(m_work, pcFile); }),
              1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"Game.prc"});

    EXPECT_EQ(session.MoveToCard({Entry("Game")}, 1).nDone, 1);
    EXPECT_TRUE(Queued().empty());
    ASSERT_NE(Entry("Game.prc"), nullptr);
    EXPECT_EQ(Entry("Game.prc")->m_dwFlags, OV_ENTRY_NEW | OV_ENTRY_TO_CARD);
    std::string linked;
    EXPECT_TRUE(CPcLinkMap(m_strData).Lookup("Game.prc", linked));
    EXPECT_EQ(linked, pcFile);
}

TEST_F(CDesktopSessionTest, DeletingAFolderUnfilesTheFilesOfItsSubfolders) {
    WriteCatalog({{"Plan", m_work}, {"Report", m_reports}, {"Loose", 0}});
    CDesktopSession& session = Open();
    EXPECT_EQ(session.DeleteFolder(m_work), (std::vector<std::uint32_t>{m_work, m_reports}));
    EXPECT_EQ(session.Folders()->FindNode(m_reports), nullptr);
    for (const char* name : {"Plan", "Report"}) {
        EXPECT_EQ(Entry(name)->m_dwFolderId, 0u) << name;
        EXPECT_EQ(Entry(name)->m_dwFlags, OV_ENTRY_CHANGED) << name;
    }
    EXPECT_TRUE(session.DeleteFolder(m_work).empty()); // gone already
}

// The program writes the catalog back when its session ends; a command leaves the files as its
// batches saved them.
TEST_F(CDesktopSessionTest, OnlyTheProgramsSessionWritesBackWhatWasNotSaved) {
    for (const auto close :
         {CDesktopSession::EClose::LeaveAsSaved, CDesktopSession::EClose::WriteBack}) {
        WriteCatalog({{"Plan", m_work}});
        Open(close).Catalog()->UnfileFolder(m_work);
        m_session.reset();
        EXPECT_EQ(Saved().at(0).m_dwFolderId,
                  close == CDesktopSession::EClose::WriteBack ? 0u : m_work);
    }
}

TEST_F(CDesktopSessionTest, DroppedEntriesAreFiledAndSavedAtOnce) {
    WriteCatalog({{"Plan", 0}, {"Memo", 0}, {"Other", 0}});
    CDesktopSession& session = Open();
    session.FileEntries(m_reports, {Entry("Plan"), Entry("Memo")});
    std::vector<std::string> filed;
    for (const CFileEntry& entry : Saved()) {
        if (entry.m_dwFolderId == m_reports) {
            filed.push_back(entry.m_strName);
        }
    }
    EXPECT_EQ(filed, (std::vector<std::string>{"Memo", "Plan"}));
}

} // namespace
