#include "catalog/CFolderTree.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "catalog/Archive.h"
#include "catalog/FolderDatFormat.h"
#include "catalog/PcId.h"
#include "tests/catalog/FolderDatBytes.h"
#include "tests/support/TempDir.h"

namespace {

// Each test starts with no open tree and predictable folder ids 1, 2, 3, ...
class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPcIdGeneratorForTesting([this] { return m_nextDraw++; });
    }
    void TearDown() override {
        ReleaseFolderTree();
        SetPcIdGeneratorForTesting({});
    }

    CFolderTree& OpenEmptyTree() { return *GetFolderTree(m_dir.Path(), true); }
    std::string FolderDat() const { return m_dir.File("folder.dat"); }

    // "Name:depth" of every node in tree order; the chain must be sound.
    static std::string Chain(CFolderTree& tree) {
        EXPECT_EQ(tree.FindChainFault(), std::nullopt);
        std::string chain;
        for (const CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
            chain +=
                (chain.empty() ? "" : " ") + node->m_strName + ":" + std::to_string(node->m_wDepth);
        }
        return chain;
    }

    CTempDir m_dir;
    std::uint32_t m_nextDraw = 1;
};

TEST_F(FolderTreeTest, CreatedFoldersTakeTheirPlaceInNameOrder) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t games = tree.CreateFolder(0, "Games");
    const std::uint32_t apps = tree.CreateFolder(0, "Apps");
    EXPECT_EQ(Chain(tree), "Apps:0 Games:0");
    const std::uint32_t work = tree.CreateFolder(apps, "Work");
    EXPECT_EQ(Chain(tree), "Apps:0 Work:1 Games:0");
    EXPECT_EQ(std::vector<std::uint32_t>({games, apps, work}),
              std::vector<std::uint32_t>({1, 2, 3}));

    const CFolderNode& node = *tree.FindNode(work);
    EXPECT_EQ(node.m_dwParentId, apps);
    EXPECT_EQ(node.m_dwState, 1u);
    EXPECT_EQ(tree.FindNode(apps)->m_bHasChildren, 1);
    EXPECT_EQ(tree.FindNode(games)->m_bHasChildren, 0);
    // Every creation is on disk at once.
    EXPECT_EQ(ReadFolderDat(ReadBytes(FolderDat()), "folder.dat").m_nodes.size(), 3u);
    EXPECT_EQ(tree.Count(), 3u);
}

TEST_F(FolderTreeTest, SiblingsCompareAsBytes) {
    CFolderTree& tree = OpenEmptyTree();
    for (const char* name : {"alpha", "Zeta", "apple", "Zoo", "Zeta", "Zeta"}) {
        tree.CreateFolder(0, name);
    }
    EXPECT_EQ(Chain(tree), "Zeta:0 Zeta:0 Zeta:0 Zoo:0 alpha:0 apple:0");
    // Equal names keep the order of creation.
    const CFolderNode* first = tree.FirstChild(0);
    EXPECT_EQ(first->m_dwFolderId, 2u);
    EXPECT_EQ(first->m_dwNextId, 5u);
    EXPECT_EQ(tree.FindNode(5)->m_dwNextId, 6u);
}

TEST_F(FolderTreeTest, NavigationFollowsTheChain) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t apps = tree.CreateFolder(0, "Apps");
    const std::uint32_t games = tree.CreateFolder(0, "Games");
    const std::uint32_t work = tree.CreateFolder(apps, "Work");
    const std::uint32_t deep = tree.CreateFolder(work, "Deep");
    const std::uint32_t zed = tree.CreateFolder(apps, "Zed");
    ASSERT_EQ(Chain(tree), "Apps:0 Work:1 Deep:2 Zed:1 Games:0");

    EXPECT_EQ(tree.FirstChild(0), tree.FindNode(apps));
    EXPECT_EQ(tree.FirstChild(apps), tree.FindNode(work));
    EXPECT_EQ(tree.FirstChild(games), nullptr);
    EXPECT_EQ(tree.NextSibling(*tree.FindNode(work)), tree.FindNode(zed));
    EXPECT_EQ(tree.NextSibling(*tree.FindNode(zed)), nullptr);
    EXPECT_EQ(tree.NextSibling(*tree.FindNode(apps)), tree.FindNode(games));
    EXPECT_EQ(tree.LastInSubtree(apps), tree.FindNode(zed));
    EXPECT_EQ(tree.LastInSubtree(games), tree.FindNode(games));
    EXPECT_EQ(tree.LastInSubtree(999), nullptr);

    EXPECT_FALSE(tree.IsAncestor(apps, apps));
    EXPECT_TRUE(tree.IsAncestor(apps, deep));
    EXPECT_FALSE(tree.IsAncestor(deep, apps));
    EXPECT_FALSE(tree.IsAncestor(games, deep));
}

TEST_F(FolderTreeTest, RenameMovesTheSubtreeAndKeepsDepths) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t a = tree.CreateFolder(0, "A");
    tree.CreateFolder(tree.CreateFolder(a, "B"), "C");
    tree.CreateFolder(0, "M");
    tree.CreateFolder(0, "Z");
    tree.ClearChanged();

    EXPECT_TRUE(tree.RenameFolder(a, "N"));
    EXPECT_EQ(Chain(tree), "M:0 N:0 B:1 C:2 Z:0");
    EXPECT_EQ(tree.FindNode(a)->m_dwState, 2u);
    EXPECT_FALSE(tree.RenameFolder(999, "X"));
}

TEST_F(FolderTreeTest, MoveUnderADeepFolderShiftsTheWholeSubtree) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t x = tree.CreateFolder(0, "X");
    const std::uint32_t y = tree.CreateFolder(x, "Y");
    const std::uint32_t p = tree.CreateFolder(0, "P");
    const std::uint32_t r = tree.CreateFolder(tree.CreateFolder(p, "Q"), "R");
    tree.ClearChanged();

    EXPECT_TRUE(tree.MoveFolder(x, r));
    EXPECT_EQ(Chain(tree), "P:0 Q:1 R:2 X:3 Y:4");
    EXPECT_EQ(tree.FindNode(x)->m_dwParentId, r);
    EXPECT_EQ(tree.FindNode(x)->m_dwState, 2u);
    EXPECT_EQ(tree.FindNode(r)->m_bHasChildren, 1);

    // Back to the top level: the old parent loses its only child.
    EXPECT_TRUE(tree.MoveFolder(x, 0));
    EXPECT_EQ(Chain(tree), "P:0 Q:1 R:2 X:0 Y:1");
    EXPECT_EQ(tree.FindNode(r)->m_bHasChildren, 0);
    EXPECT_EQ(tree.FindNode(y)->m_dwParentId, x);
}

TEST_F(FolderTreeTest, MoveIntoItsOwnSubtreeOrAMissingFolderIsRefused) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t x = tree.CreateFolder(0, "X");
    const std::uint32_t y = tree.CreateFolder(x, "Y");
    tree.ClearChanged();
    EXPECT_FALSE(tree.MoveFolder(x, y));
    EXPECT_FALSE(tree.MoveFolder(x, x));
    EXPECT_FALSE(tree.MoveFolder(x, 999));
    EXPECT_FALSE(tree.MoveFolder(999, 0));
    EXPECT_EQ(Chain(tree), "X:0 Y:1");
    EXPECT_FALSE(tree.AnyChanged());
}

TEST_F(FolderTreeTest, DeleteRemovesTheSubtreeAndMarksTheFirstNode) {
    CFolderTree& tree = OpenEmptyTree();
    const std::uint32_t apps = tree.CreateFolder(0, "Apps");
    const std::uint32_t work = tree.CreateFolder(apps, "Work");
    const std::uint32_t deep = tree.CreateFolder(work, "Deep");
    const std::uint32_t deeper = tree.CreateFolder(work, "Deeper");
    const std::uint32_t games = tree.CreateFolder(0, "Games");
    tree.ClearChanged();

    std::vector<std::uint32_t> removed{77};
    EXPECT_TRUE(tree.DeleteFolder(work, removed));
    EXPECT_EQ(removed, std::vector<std::uint32_t>({77, work, deep, deeper}));
    EXPECT_EQ(Chain(tree), "Apps:0 Games:0");
    EXPECT_EQ(tree.FindNode(apps)->m_bHasChildren, 0);
    EXPECT_EQ(tree.FindNode(deep), nullptr);
    EXPECT_EQ(tree.FindNode(apps)->m_dwState, 2u);

    // The first node is marked even when it has nothing to do with the deleted folder.
    tree.ClearChanged();
    removed.clear();
    EXPECT_TRUE(tree.DeleteFolder(games, removed));
    EXPECT_EQ(tree.FindNode(apps)->m_dwState, 2u);
    EXPECT_FALSE(tree.DeleteFolder(games, removed));
    EXPECT_EQ(removed, std::vector<std::uint32_t>({games}));
    EXPECT_EQ(ReadFolderDat(ReadBytes(FolderDat()), "folder.dat").m_nodes.size(), 1u);
}

TEST_F(FolderTreeTest, CreateUnderAMissingParentDoesNothing) {
    CFolderTree& tree = OpenEmptyTree();
    EXPECT_EQ(tree.CreateFolder(999, "Orphan"), 0u);
    EXPECT_EQ(tree.GetFirst(), nullptr);
}

TEST_F(FolderTreeTest, NewIdsAreNeverZeroNorTaken) {
    const std::uint32_t draws[] = {0, 7, 7, 0, 9};
    std::size_t next = 0;
    SetPcIdGeneratorForTesting([&] { return draws[next++]; });
    CFolderTree& tree = OpenEmptyTree();
    EXPECT_EQ(tree.CreateFolder(0, "One"), 7u);
    EXPECT_EQ(tree.CreateFolder(0, "Two"), 9u);
}

TEST_F(FolderTreeTest, CreateFailsWhenEveryIdIsTaken) {
    CFolderTree& tree = OpenEmptyTree();
    for (std::uint32_t id = 1; id <= 0x7FFF; ++id) {
        tree.AddNodeCopy(MakeNode(id, 0, 0, 0, 0, "n"));
    }
    EXPECT_EQ(tree.CreateFolder(0, "One too many"), 0u);
}

TEST_F(FolderTreeTest, LoadAndSaveRoundTripByteForByte) {
    CFolderNode apps = MakeNode(40, 0, 0, 41, 0, "Apps");
    apps.m_dwDeviceId = 0x01000001;
    apps.m_bHasChildren = 1;
    apps.m_bAux = 3;
    CFolderNode work = MakeNode(41, 40, 40, 42, 1, "Work");
    work.m_dwState = 2;
    const CFolderNode games = MakeNode(42, 0, 41, 0, 0, "Games");
    const std::vector<std::uint8_t> bytes = HandWrittenFolderDat({apps, work, games});
    WriteBytes(FolderDat(), bytes);

    CFolderTree* tree = GetFolderTree(m_dir.Path(), false);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Chain(*tree), "Apps:0 Work:1 Games:0");
    EXPECT_EQ(*tree->FindNode(41), work);
    EXPECT_EQ(tree->Count(), 3u);
    EXPECT_TRUE(tree->AnyChanged());
    EXPECT_TRUE(tree->Save());
    EXPECT_EQ(ReadBytes(FolderDat()), bytes);
}

TEST_F(FolderTreeTest, RecordsLoadInAnyOrderAndALaterDuplicateWins) {
    const std::vector<CFolderNode> records = {MakeNode(2, 0, 1, 0, 0, "Games"),
                                              MakeNode(1, 0, 0, 2, 0, "Old"),
                                              MakeNode(1, 0, 0, 2, 0, "Apps")};
    WriteBytes(FolderDat(), HandWrittenFolderDat(records));
    CFolderTree& tree = *GetFolderTree(m_dir.Path(), false);
    EXPECT_EQ(Chain(tree), "Apps:0 Games:0");
    EXPECT_EQ(tree.Count(), 3u); // the header's count until the next save
    tree.Save();
    EXPECT_EQ(tree.Count(), 2u);
    EXPECT_EQ(ReadBytes(FolderDat()),
              HandWrittenFolderDat({MakeNode(1, 0, 0, 2, 0, "Apps"), records[0]}));
}

TEST_F(FolderTreeTest, EmptyFileLoadsAsAnEmptyTree) {
    WriteBytes(FolderDat(), HandWrittenFolderDat({}));
    CFolderTree* tree = GetFolderTree(m_dir.Path(), false);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->FirstChild(0), nullptr);
    EXPECT_EQ(tree->GetFirst(), nullptr);
    EXPECT_EQ(tree->Count(), 0u);
}

struct DamagedFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

TEST_F(FolderTreeTest, DamagedFilesAreRefusedAndNeverOverwritten) {
    const std::vector<CFolderNode> sound = {MakeNode(1, 0, 0, 2, 0, "A"),
                                            MakeNode(2, 0, 1, 0, 0, "B")};
    const DamagedFile cases[] = {
        {"cut in a record", Truncated(HandWrittenFolderDat(sound), 5)},
        {"count beyond the records", HandWrittenFolderDat(sound, 3)},
        {"circle", HandWrittenFolderDat({MakeNode(1, 0, 0, 2, 0, "A"), MakeNode(2, 0, 3, 3, 0, "B"),
                                         MakeNode(3, 0, 2, 2, 0, "C")})},
        {"missing next", HandWrittenFolderDat({MakeNode(1, 0, 0, 5, 0, "A")})},
        {"two first nodes",
         HandWrittenFolderDat({MakeNode(1, 0, 0, 0, 0, "A"), MakeNode(2, 0, 0, 0, 0, "B")})},
        {"no first node", HandWrittenFolderDat({MakeNode(1, 0, 1, 1, 0, "A")})},
        {"wrong back link",
         HandWrittenFolderDat({MakeNode(1, 0, 0, 2, 0, "A"), MakeNode(2, 0, 9, 0, 0, "B")})},
        {"node off the chain",
         HandWrittenFolderDat({MakeNode(1, 0, 0, 0, 0, "A"), MakeNode(2, 0, 2, 2, 0, "B")})},
        {"id 0", HandWrittenFolderDat({MakeNode(0, 0, 0, 0, 0, "A")})},
    };
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        WriteBytes(FolderDat(), damaged.bytes);
        try {
            GetFolderTree(m_dir.Path(), true);
            ADD_FAILURE() << "the file was loaded";
        } catch (const CArchiveException& error) {
            EXPECT_NE(std::string(error.what()).find(FolderDat()), std::string::npos);
        }
        EXPECT_EQ(FolderTree(), nullptr);
        EXPECT_TRUE(ReleaseFolderTree());
        EXPECT_EQ(ReadBytes(FolderDat()), damaged.bytes);
    }
}

TEST_F(FolderTreeTest, AFolderDatThatCannotBeReadIsNotTakenForMissing) {
    std::filesystem::create_directory(FolderDat());
    EXPECT_THROW(GetFolderTree(m_dir.Path(), true), CArchiveException);
    EXPECT_EQ(FolderTree(), nullptr);
}

TEST_F(FolderTreeTest, MissingFileOpensOnlyWithTheCreateFlag) {
    EXPECT_EQ(GetFolderTree(m_dir.Path(), false), nullptr);
    EXPECT_EQ(FolderTree(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(FolderDat()));

    CFolderTree* tree = GetFolderTree(m_dir.Path(), true);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(FolderTree(), tree);
    EXPECT_EQ(tree->GetFirst(), nullptr);
    EXPECT_TRUE(ReleaseFolderTree());
    EXPECT_EQ(ReadBytes(FolderDat()), HandWrittenFolderDat({}));
}

TEST_F(FolderTreeTest, AnOpenTreeIsReturnedWhateverFolderIsPassed) {
    CFolderTree* tree = GetFolderTree(m_dir.Path(), true);
    CTempDir other;
    EXPECT_EQ(GetFolderTree(other.Path(), false), tree);
    EXPECT_EQ(GetFolderTree("/no/such/folder", true), tree);
    EXPECT_EQ(tree->Path(), FolderDat());
}

TEST_F(FolderTreeTest, ReleaseSavesChangesMadeInMemory) {
    CFolderTree& tree = OpenEmptyTree();
    tree.AddNodeCopy(MakeNode(5, 0, 0, 0, 0, "Synced"));
    EXPECT_TRUE(ReleaseFolderTree());
    EXPECT_EQ(ReadBytes(FolderDat()), HandWrittenFolderDat({MakeNode(5, 0, 0, 0, 0, "Synced")}));

    CFolderTree& again = *GetFolderTree(m_dir.Path(), false);
    again.ClearAll();
    EXPECT_EQ(again.GetFirst(), nullptr);
    EXPECT_TRUE(ReleaseFolderTree());
    EXPECT_EQ(ReadBytes(FolderDat()), HandWrittenFolderDat({}));
}

TEST_F(FolderTreeTest, AFailedSaveReportsItAndKeepsTheChangeInMemory) {
    const std::string folder = m_dir.File("user");
    std::filesystem::create_directory(folder);
    CFolderTree& tree = *GetFolderTree(folder, true);
    const std::uint32_t apps = tree.CreateFolder(0, "Apps");
    const std::vector<std::uint8_t> saved = ReadBytes(folder + "/folder.dat");

    // The user data folder goes away: nothing can be written there any more.
    std::filesystem::rename(folder, m_dir.File("moved"));
    EXPECT_NE(tree.CreateFolder(apps, "Work"), 0u);
    EXPECT_FALSE(tree.Save());
    EXPECT_EQ(Chain(tree), "Apps:0 Work:1");
    EXPECT_FALSE(ReleaseFolderTree());
    EXPECT_EQ(ReadBytes(m_dir.File("moved/folder.dat")), saved);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(FolderTreeTest, AddNodeCopyReplacesInPlace) {
    CFolderTree& tree = OpenEmptyTree();
    EXPECT_TRUE(tree.AddNodeCopy(MakeNode(5, 0, 0, 0, 0, "Old")));
    const CFolderNode* held = tree.FindNode(5);
    CFolderNode update = MakeNode(5, 0, 0, 0, 0, "New");
    update.m_dwDeviceId = 99;
    EXPECT_TRUE(tree.AddNodeCopy(update));
    EXPECT_EQ(tree.FindNode(5), held);
    EXPECT_EQ(*held, update);
    EXPECT_FALSE(tree.AddNodeCopy(MakeNode(0, 0, 0, 0, 0, "Zero")));
    EXPECT_EQ(tree.FindNode(0), nullptr);
}

TEST_F(FolderTreeTest, ABrokenChainInMemoryEndsEveryWalk) {
    CFolderTree& tree = OpenEmptyTree();
    // 1 -> 2 -> 3 -> 2 ..., parents 1 <-> 3 in a circle, all ever deeper.
    tree.AddNodeCopy(MakeNode(1, 3, 0, 2, 0, "A"));
    tree.AddNodeCopy(MakeNode(2, 1, 1, 3, 1, "B"));
    tree.AddNodeCopy(MakeNode(3, 1, 2, 2, 2, "C"));
    EXPECT_NE(tree.FindChainFault(), std::nullopt);

    std::size_t handedOut = 0;
    for (const CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        ++handedOut;
    }
    EXPECT_EQ(handedOut, 3u);
    EXPECT_NE(tree.LastInSubtree(1), nullptr);
    tree.NextSibling(*tree.FindNode(2));
    tree.IsAncestor(2, 1);
    tree.CreateFolder(2, "D");
    tree.RenameFolder(2, "E");
    tree.MoveFolder(3, 0);
    std::vector<std::uint32_t> removed;
    tree.DeleteFolder(1, removed);
    EXPECT_TRUE(tree.Save());
}

} // namespace
