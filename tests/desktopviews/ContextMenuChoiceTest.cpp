// The context menus of both panes for no, one and two cards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CardKind.h"
#include "desktop/views/CContextMenuChoice.h"
#include "desktop/views/CommandIds.h"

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
    EXPECT_EQ(two[1].m_nId, ID_MOVE_TO_CARD1);
    EXPECT_EQ(two[2].m_nId, ID_MOVE_TO_CARD2);
    EXPECT_EQ(EnabledOf(two).size(), 6u);
}

TEST(ContextMenuChoiceTest, FolderMenuGreysAllButNewFolderOnDevice) {
    EXPECT_EQ(TextsOf(CContextMenuChoice::FoldersMenu(kNoCard, false)),
              (Texts{"New Folder", "Rename", "Delete", "-", "Install File..."}));
    EXPECT_EQ(TextsOf(CContextMenuChoice::FoldersMenu(kOneCard, false)),
              (Texts{"New Folder", "Rename", "Delete", "-", "Install File...", "-", "Move To RAM",
                     "Move To SD Card"}));
    const auto two = CContextMenuChoice::FoldersMenu(kTwoCards, false);
    EXPECT_EQ(TextsOf(two), (Texts{"New Folder", "Rename", "Delete", "-", "Install File...", "-",
                                   "Move To RAM", "Move To SD Card", "Move To Memory Stick"}));
    ASSERT_EQ(two.size(), 9u);
    EXPECT_EQ(two[4].m_nId, ID_INSTALL_FILE);
    EXPECT_EQ(two[7].m_nId, ID_TREE_MOVE_TO_CARD1);
    EXPECT_EQ(two[8].m_nId, ID_TREE_MOVE_TO_CARD2);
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

} // namespace
