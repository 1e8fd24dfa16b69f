// The views' rules that need no widget: context menus, drop rules, payloads, sibling order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/views/CContextMenuChoice.h"
#include "desktop/views/CDragPayload.h"
#include "desktop/views/CDropRules.h"
#include "desktop/views/CSiblingOrder.h"
#include "desktop/views/CommandId.h"
#include "tests/desktopviews/ViewsFixture.h"

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const std::vector<CMenuItem>& items) {
    Texts texts;
    for (const CMenuItem& item : items) {
        texts.push_back(item.IsSeparator() ? "-" : item.m_strText);
    }
    return texts;
}

Texts EnabledOf(const std::vector<CMenuItem>& items) {
    Texts texts;
    for (const CMenuItem& item : items) {
        if (!item.IsSeparator() && item.m_bEnabled) {
            texts.push_back(item.m_strText);
        }
    }
    return texts;
}

const CCardSlots kNoCard{kCardKindNone, kCardKindNone, "No Card", "No Card"};
const CCardSlots kOneCard{kCardKindSd, kCardKindNone, "SD Card", "No Card"};
const CCardSlots kTwoCards{kCardKindSd, kCardKindMemoryStick, "SD Card", "Memory Stick"};

TEST(ContextMenuChoiceTest, FileListMenuFollowsTheCards) {
    EXPECT_EQ(TextsOf(CContextMenuChoice::FilesMenu(kNoCard)),
              (Texts{"Launch PC File...", "Properties...", "-", "Delete..."}));
    EXPECT_EQ(TextsOf(CContextMenuChoice::FilesMenu(kOneCard)),
              (Texts{"Move To Ram", "Move To SD Card", "-", "Launch PC File...", "Properties...",
                     "-", "Delete..."}));
    const auto two = CContextMenuChoice::FilesMenu(kTwoCards);
    EXPECT_EQ(TextsOf(two), (Texts{"Move To Ram", "Move To SD Card", "Move To Memory Stick", "-",
                                   "Launch PC File...", "Properties...", "-", "Delete..."}));
    EXPECT_EQ(two[1].m_nId, kCmdMoveToCard);
    EXPECT_EQ(two[2].m_nId, kCmdMoveToCard2);
    EXPECT_EQ(EnabledOf(two).size(), 6u);
}

TEST(ContextMenuChoiceTest, FolderMenuGreysAllButNewFolderOnDevice) {
    EXPECT_EQ(TextsOf(CContextMenuChoice::FoldersMenu(kNoCard, false)),
              (Texts{"New Folder", "Rename", "Delete"}));
    EXPECT_EQ(TextsOf(CContextMenuChoice::FoldersMenu(kOneCard, false)),
              (Texts{"New Folder", "Rename", "Delete", "-", "Move To RAM", "Move To SD Card"}));
    const auto two = CContextMenuChoice::FoldersMenu(kTwoCards, false);
    EXPECT_EQ(TextsOf(two), (Texts{"New Folder", "Rename", "Delete", "-", "Move To RAM",
                                   "Move To SD Card", "Move To Memory Stick"}));
    EXPECT_EQ(two[5].m_nId, kCmdTreeMoveToCard);
    EXPECT_EQ(two[6].m_nId, kCmdTreeMoveToCard2);
    for (const CCardSlots& cards : {kNoCard, kOneCard, kTwoCards}) {
        EXPECT_EQ(EnabledOf(CContextMenuChoice::FoldersMenu(cards, true)), Texts{"New Folder"});
    }
}

TEST(ContextMenuChoiceTest, AnyNegativeKindMeansNoCard) {
    const auto variant = [](std::uint16_t card1, std::uint16_t card2) {
        return CCardSlots{card1, card2, "", ""}.MenuVariant();
    };
    EXPECT_EQ(variant(0x8001, kCardKindSd), 0);
    EXPECT_EQ(variant(kCardKindSd, 0xFFFE), 1);
    EXPECT_EQ(variant(0, 0), 2);
}

TEST(DropRulesTest, FileListTakesShellFilesOnlyAndInstallsIntoFoldersOnly) {
    EXPECT_EQ(CDropRules::ListFeedback(kNodeUserFolder, false), DropEffect::kNone);
    EXPECT_EQ(CDropRules::ListFeedback(kNodeUserFolder, true), DropEffect::kCopy);
    for (int kind : {kNodeApplications, kNodeUnassigned, kNodeFilters, kNodeDevice}) {
        EXPECT_EQ(CDropRules::ListFeedback(kind, true), DropEffect::kMove);
        EXPECT_FALSE(CDropRules::ListInstalls(kind));
    }
    EXPECT_TRUE(CDropRules::ListInstalls(kNodeUserFolder));
    EXPECT_EQ(CDropRules::ListFilterMessage(),
              "You cannot drag & drop files onto the main list when a Filter is active!\n\nRules "
              "for dragging & dropping files into Orvane:\n1. Select a Folder in the Folder Tree "
              "and then drag & drop files to the main list.\nor\n2. Drag files over any "
              "non-filter Folder in the Folder Tree and drop the files.");
}

TEST(DropRulesTest, TreeFeedbackTable) {
    const CDragOffer files{true, false, false};
    const CDragOffer folder{false, true, false};
    const CDragOffer shell{false, false, true};
    struct Case {
        bool m_bItem;
        int m_nKind;
        CDragOffer m_offer;
        DropEffect m_effect;
        bool m_bHighlight;
    };
    const std::vector<Case> cases{
        {false, 0, files, DropEffect::kNone, false},
        {true, kNodeUserFolder, files, DropEffect::kCopy, true},
        {true, kNodeUserFolder, folder, DropEffect::kCopy, true},
        {true, kNodeUserFolder, shell, DropEffect::kCopy, true},
        {true, kNodeApplications, files, DropEffect::kNone, false},
        {true, kNodeDevice, files, DropEffect::kNone, false},
        {true, kNodeUnassigned, shell, DropEffect::kMove, false},
        {true, kNodeDevice, folder, DropEffect::kMove, true},
        {true, kNodeFilters, folder, DropEffect::kNone, false},
    };
    for (const Case& c : cases) {
        const CTreeFeedback feedback = CDropRules::TreeFeedback(c.m_bItem, c.m_nKind, c.m_offer);
        EXPECT_EQ(feedback.m_effect, c.m_effect) << "kind " << c.m_nKind;
        EXPECT_EQ(feedback.m_bHighlight, c.m_bHighlight) << "kind " << c.m_nKind;
    }
}

class TreeDropTest : public CViewsFixture {};

TEST_F(TreeDropTest, DropsOnTreeItems) {
    const CFolderTree& tree = *FolderTree();
    const CDragOffer files{true, false, false};
    const CDragOffer folder{false, true, false};
    const CDragOffer shell{false, false, true};
    struct Case {
        int m_nKind;
        std::uint32_t m_dwItem;
        CDragOffer m_offer;
        std::uint32_t m_dwDragged;
        CTreeDropAction::Kind m_action;
        std::string m_strMessage;
    };
    const std::string filterMessage = CDropRules::TreeFilterMessage();
    const std::string subfolder =
        "Cannot move folder: The destination folder is a subfolder of the source folder.";
    const std::vector<Case> cases{
        {kNodeUserFolder, m_games, files, 0, CTreeDropAction::kFileEntries, ""},
        {kNodeApplications, 0, files, 0, CTreeDropAction::kRefuse, filterMessage},
        {kNodeDevice, 0, files, 0, CTreeDropAction::kRefuse, filterMessage},
        {kNodeUnassigned, 0, shell, 0, CTreeDropAction::kRefuse, filterMessage},
        {kNodeMemos, 0, folder, m_work, CTreeDropAction::kRefuse, filterMessage},
        {kNodeUserFolder, m_reports, folder, m_work, CTreeDropAction::kRefuse, subfolder},
        {kNodeUserFolder, m_work, folder, m_work, CTreeDropAction::kSameFolder, ""},
        {kNodeUserFolder, m_games, folder, m_work, CTreeDropAction::kMoveFolder, ""},
        {kNodeUserFolder, m_work, folder, m_reports, CTreeDropAction::kMoveFolder, ""},
        {kNodeDevice, 0, folder, m_reports, CTreeDropAction::kMoveFolder, ""},
        {kNodeUserFolder, m_games, shell, 0, CTreeDropAction::kInstall, ""},
    };
    for (const Case& c : cases) {
        const CTreeDropAction action =
            CDropRules::TreeDrop(c.m_nKind, c.m_dwItem, c.m_offer, c.m_dwDragged, tree);
        EXPECT_EQ(action.m_kind, c.m_action) << "kind " << c.m_nKind << " item " << c.m_dwItem;
        EXPECT_EQ(action.m_strMessage, c.m_strMessage);
    }
    EXPECT_TRUE(filterMessage.starts_with("You cannot drag & drop files onto a Filter node!\n\n"));
}

TEST_F(TreeDropTest, FilesPayloadKeepsOnlyEntriesOfThisCatalog) {
    CFileEntry* zeta = Entry("Zeta");
    CFileEntry* loose = Entry("Loose");
    CFileEntry stranger;
    const std::string bytes = CDragPayload::EncodeFiles({loose, &stranger, zeta});
    const auto entries = CDragPayload::DecodeFiles(bytes, *FileCatalog());
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<CFileEntry*>{loose, zeta}));
    EXPECT_FALSE(CDragPayload::DecodeFiles(bytes.substr(0, bytes.size() - 1), *FileCatalog()));
    EXPECT_FALSE(CDragPayload::DecodeFiles("", *FileCatalog()));
}

TEST(DragPayloadTest, PayloadsOfAnotherProcessAreRefused) {
    EXPECT_EQ(CDragPayload::DecodeFolder(CDragPayload::EncodeFolder(42)), 42u);
    std::string bytes = CDragPayload::EncodeFolder(42);
    bytes[0] = static_cast<char>(bytes[0] ^ 0x55); // another process id
    EXPECT_FALSE(CDragPayload::DecodeFolder(bytes));
    EXPECT_FALSE(CDragPayload::DecodeFolder("abc"));
}

TEST(SiblingOrderTest, NamesSortCaseInsensitivelyAndEqualNamesKeepTheirOrder) {
    const std::vector<std::string> siblings{"Beta", "delta", "Gamma"};
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "alpha"), 0u);
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "Charlie"), 1u);
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "DELTA"), 2u);
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "zulu"), 3u);
    EXPECT_EQ(CSiblingOrder::SortedOrder({"b", "A", "a", "C"}),
              (std::vector<std::size_t>{1, 2, 0, 3}));
}

} // namespace
