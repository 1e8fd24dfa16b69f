#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "catalog/CFolderTree.h"
#include "conduit/engine/SyncLog.h"
#include "conduit/stages/CFolderSync.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/BigEndian.h"
#include "tests/conduit/BeRecordBuilder.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

std::vector<std::uint8_t> FolderDbRecord(std::uint32_t folderId, const std::string& name) {
    return CBeRecordBuilder()
        .U32(folderId)
        .U32(0)
        .U32(0)
        .U32(0)
        .U16(0)
        .U8(5)
        .U8(0)
        .Text(name)
        .Bytes();
}

class FolderSyncTest : public ConduitFixture {
protected:
    void MakeDesktopTree(bool changed) {
        CFolderTree tree(DataFile("folder.dat"));
        ASSERT_NE(tree.CreateFolder(0, "PC Folder"), 0u);
        if (!changed) {
            tree.ClearChanged();
            ASSERT_TRUE(tree.Save());
        }
    }
    void MakeFolderDb(bool changed) {
        m_handheld.AddRecord("FolderDB", 0x300, changed ? kSyncRecordModified : 0,
                             FolderDbRecord(500, "Palm\nFolder"));
    }
    void SetPalmWins(std::uint32_t folderPalmWins) {
        CHotSyncConfig config(m_folder);
        config.m_dwFolderPalmWins = folderPalmWins;
        ASSERT_TRUE(config.Save());
    }
    SyncResult RunStage(std::int32_t action) {
        SyncLogStart(m_folder);
        return CFolderSync(m_handheld, Properties(action)).Run();
    }
    std::vector<std::string> DesktopNames() const {
        CFolderTree tree(DataFile("folder.dat"));
        EXPECT_TRUE(tree.LoadFile());
        std::vector<std::string> names;
        for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
            names.push_back(node->m_strName);
            EXPECT_EQ(node->m_dwState, 0u) << node->m_strName;
        }
        return names;
    }
    std::vector<std::string> HandheldNames() {
        std::vector<std::string> names;
        for (const FakeRecord& record : m_handheld.databases["FolderDB"].records) {
            names.push_back(reinterpret_cast<const char*>(record.data.data() + 20));
        }
        return names;
    }
};

TEST_F(FolderSyncTest, WholeTreeOverwriteTable) {
    const std::vector<std::string> pcTree = {"PC Folder"};
    const std::vector<std::string> palmTree = {"Palm\r\nFolder"};
    const struct {
        bool pcChanged;
        bool palmChanged;
        std::uint32_t folderPalmWins;
        std::vector<std::string> desktop;
        std::vector<std::string> handheld;
        int writes;
    } cases[] = {
        {false, false, 0, pcTree, {"Palm\nFolder"}, 0},
        {false, false, 1, pcTree, {"Palm\nFolder"}, 0},
        {true, false, 1, pcTree, {"PC Folder"}, 1},
        {false, true, 0, palmTree, {"Palm\nFolder"}, 0},
        {true, true, 0, pcTree, {"PC Folder"}, 1},
        {true, true, 1, palmTree, {"Palm\nFolder"}, 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(DataFile("folder.dat"));
        m_handheld.databases.clear();
        m_handheld.recordWrites = 0;
        MakeDesktopTree(c.pcChanged);
        MakeFolderDb(c.palmChanged);
        SetPalmWins(c.folderPalmWins);
        EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
        const std::string row = std::to_string(c.pcChanged) + std::to_string(c.palmChanged) +
                                std::to_string(c.folderPalmWins);
        EXPECT_EQ(DesktopNames(), c.desktop) << row;
        EXPECT_EQ(HandheldNames(), c.handheld) << row;
        EXPECT_EQ(m_handheld.recordWrites, c.writes) << row;
    }
}

TEST_F(FolderSyncTest, DesktopOverwriteGivesEachNodeItsRecordId) {
    MakeDesktopTree(true);
    ASSERT_EQ(RunStage(kSyncActionDesktopOverwrites), kSyncOk);
    const auto& records = m_handheld.databases["FolderDB"].records;
    ASSERT_EQ(records.size(), 1u);
    CFolderTree tree(DataFile("folder.dat"));
    ASSERT_TRUE(tree.LoadFile());
    EXPECT_EQ(tree.GetFirst()->m_dwDeviceId, records[0].id);
    EXPECT_EQ(LoadBe32(records[0].data.data()), tree.GetFirst()->m_dwFolderId);
}

TEST_F(FolderSyncTest, HandheldOverwritesWithoutFolderDbEmptiesTheTree) {
    MakeDesktopTree(false);
    EXPECT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncErrNotFound);
    EXPECT_TRUE(DesktopNames().empty());
    EXPECT_EQ(m_handheld.databases.count("FolderDB"), 0u);
}

TEST_F(FolderSyncTest, HandheldRecordsFillEveryNodeField) {
    m_handheld.AddRecord(
        "FolderDB", 0x301, 0,
        CBeRecordBuilder().U32(7).U32(0).U32(8).U32(0).U16(0).U8(9).U8(1).Text("Top").Bytes());
    m_handheld.AddRecord(
        "FolderDB", 0x302, 0,
        CBeRecordBuilder().U32(8).U32(7).U32(0).U32(7).U16(1).U8(0).U8(0).Text("Sub").Bytes());
    ASSERT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncOk);
    CFolderTree tree(DataFile("folder.dat"));
    ASSERT_TRUE(tree.LoadFile());
    const CFolderNode* top = tree.FindNode(7);
    const CFolderNode* sub = tree.FindNode(8);
    ASSERT_TRUE(top != nullptr && sub != nullptr);
    EXPECT_EQ(top->m_dwDeviceId, 0x301u);
    EXPECT_EQ(top->m_bAux, 9);
    EXPECT_EQ(top->m_bHasChildren, 1);
    EXPECT_EQ(sub->m_dwParentId, 7u);
    EXPECT_EQ(sub->m_wDepth, 1);
}

// The handheld's LF line ends are CR LF on the desktop and back; a name whose desktop form
// does not fit the 8192-byte text scratch is cut, never between CR and LF.
TEST_F(FolderSyncTest, NamesChangeLineEndsBetweenTheSides) {
    CFolderTree tree(DataFile("folder.dat"));
    ASSERT_NE(tree.CreateFolder(0, "A\r\nB"), 0u);
    ASSERT_TRUE(tree.Save());
    ASSERT_EQ(RunStage(kSyncActionDesktopOverwrites), kSyncOk);
    const auto& records = m_handheld.databases["FolderDB"].records;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(records[0].data.begin() + 20, records[0].data.end()),
              (std::vector<std::uint8_t>{'A', '\n', 'B', 0}));

    m_handheld.databases.clear();
    std::string longName(8190, 'a');
    longName += "\nbbbb";
    m_handheld.AddRecord("FolderDB", 0x301, 0, FolderDbRecord(7, longName));
    ASSERT_EQ(RunStage(kSyncActionHandheldOverwrites), kSyncOk);
    EXPECT_EQ(DesktopNames(), std::vector<std::string>{std::string(8190, 'a')});
    EXPECT_TRUE(LogHas("FolderDB: record 00000301: text cut to 8191 bytes"));
}

// The desktop's tree is kept and repairs the handheld's, so that the next HotSync finds a sound
// one.
TEST_F(FolderSyncTest, BrokenHandheldTreeIsReplacedByTheDesktopTree) {
    MakeDesktopTree(false);
    // Two nodes that both claim to be first: no sound chain.
    m_handheld.AddRecord("FolderDB", 0x301, kSyncRecordModified, FolderDbRecord(7, "A"));
    m_handheld.AddRecord("FolderDB", 0x302, kSyncRecordModified, FolderDbRecord(8, "B"));
    EXPECT_EQ(RunStage(kSyncActionSynchronize), kSyncOk);
    EXPECT_EQ(DesktopNames(), std::vector<std::string>{"PC Folder"});
    const auto& records = m_handheld.databases["FolderDB"].records;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(records[0].data.begin() + 20, records[0].data.end()),
              (std::vector<std::uint8_t>{'P', 'C', ' ', 'F', 'o', 'l', 'd', 'e', 'r', 0}));
    const auto lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("FolderDB: the handheld's folder tree is broken");
    }));
}

} // namespace
