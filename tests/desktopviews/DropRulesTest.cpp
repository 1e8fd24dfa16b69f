// What dropping on the file list and on the folder tree does, and the messages shown.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFolderTree.h"
#include "catalog/NodeKind.h"
#include "desktop/views/CDropRules.h"
#include "tests/desktopviews/ViewsFixture.h"

namespace {

TEST(DropRulesTest, FileListTakesShellFilesOnlyAndInstallsIntoFoldersOnly) {
    EXPECT_EQ(CDropRules::ListFeedback(kNodeUserFolder, false), DropEffect::kNone);
    EXPECT_EQ(CDropRules::ListFeedback(kNodeUserFolder, true), DropEffect::kCopy);
    // A source that only lets its files be moved away cannot have them installed.
    EXPECT_EQ(CDropRules::ListFeedback(kNodeUserFolder, true, false), DropEffect::kNone);
    EXPECT_EQ(CDropRules::ListFeedback(kNodeApplications, true, false), DropEffect::kMove);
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
    const CDragOffer shellMoveOnly{false, false, true, false};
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
        {true, kNodeUserFolder, shellMoveOnly, DropEffect::kNone, false},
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
    const CDragOffer shellMoveOnly{false, false, true, false};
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
        {kNodeUserFolder, m_games, shellMoveOnly, 0, CTreeDropAction::kRefuse, ""},
    };
    for (const Case& c : cases) {
        const CTreeDropAction action =
            CDropRules::TreeDrop(c.m_nKind, c.m_dwItem, c.m_offer, c.m_dwDragged, tree);
        EXPECT_EQ(action.m_kind, c.m_action) << "kind " << c.m_nKind << " item " << c.m_dwItem;
        EXPECT_EQ(action.m_strMessage, c.m_strMessage);
    }
    EXPECT_TRUE(filterMessage.starts_with("You cannot drag & drop files onto a Filter node!\n\n"));
}

} // namespace
