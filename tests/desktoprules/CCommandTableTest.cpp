#include "desktop/frame/CCommandTable.h"

#include <gtest/gtest.h>

#include "catalog/NodeKind.h"
#include "desktop/views/CommandIds.h"

namespace {

struct SEnableCase {
    const char* what;
    int id;
    SCommandContext context;
    bool enabled;
};

SCommandContext TreeWith(int kind) {
    return {EPane::Tree, kind, 0, false, false};
}

SCommandContext ListWith(int rows) {
    return {EPane::List, kNodeUserFolder, rows, false, false};
}

const SEnableCase kCases[] = {
    {"new folder on a folder", ID_FOLDER_NEW, TreeWith(kNodeUserFolder), true},
    {"new folder on Device", ID_FOLDER_NEW, TreeWith(kNodeDevice), true},
    {"new folder on a filter", ID_FOLDER_NEW, TreeWith(kNodeMemos), false},
    {"new folder while the list has the focus", ID_FOLDER_NEW, ListWith(3), false},
    {"rename on Device", ID_FOLDER_RENAME, TreeWith(kNodeDevice), false},
    {"rename on a folder", ID_FOLDER_RENAME, TreeWith(kNodeUserFolder), true},
    {"delete folder from the list", ID_FOLDER_DELETE, ListWith(1), false},
    {"install into a folder", ID_INSTALL_FILE, TreeWith(kNodeUserFolder), true},
    {"install into Unassigned", ID_INSTALL_FILE, TreeWith(kNodeUnassigned), false},
    {"expand all in the tree", ID_FOLDER_EXPAND_ALL, TreeWith(-1), true},
    {"expand all from the list", ID_FOLDER_EXPAND_ALL, ListWith(0), false},
    {"delete files with rows", ID_FILE_DELETE, ListWith(2), true},
    {"delete files without rows", ID_FILE_DELETE, ListWith(0), false},
    {"delete files from the tree", ID_FILE_DELETE, TreeWith(kNodeUserFolder), false},
    {"move to RAM with rows", ID_MOVE_TO_RAM, ListWith(1), true},
    {"move to RAM without rows", ID_MOVE_TO_RAM, ListWith(0), false},
    {"move to RAM from a folder", ID_MOVE_TO_RAM, TreeWith(kNodeUserFolder), true},
    {"move to RAM from a filter", ID_MOVE_TO_RAM, TreeWith(kNodeApplications), false},
    {"move to card from a folder", ID_MOVE_TO_CARD, TreeWith(kNodeUserFolder), true},
    {"move to card without rows", ID_MOVE_TO_CARD, ListWith(0), false},
    {"drop-down card 1 always", ID_MOVE_TO_CARD1, ListWith(0), true},
    {"card 1 view without card", ID_VIEW_CARD1, ListWith(0), false},
    {"card 1 view with card", ID_VIEW_CARD1, {EPane::List, 0, 0, true, false}, true},
    {"card 2 view with card 1 only", ID_VIEW_CARD2, {EPane::List, 0, 0, true, false}, false},
    {"card 2 view with both", ID_VIEW_CARD2, {EPane::List, 0, 0, true, true}, true},
    {"RAM view", ID_VIEW_RAM, TreeWith(-1), true},
    {"properties", ID_FILE_PROPERTIES, TreeWith(-1), true},
    {"an id outside the table", 12345, ListWith(0), true},
};

} // namespace

TEST(CCommandTableTest, EnablingFollowsFocusSelectionAndCards) {
    for (const SEnableCase& test : kCases) {
        EXPECT_EQ(CCommandTable::IsEnabled(test.id, test.context), test.enabled) << test.what;
    }
}

TEST(CCommandTableTest, PromptsSplitIntoStatusTextAndToolTip) {
    EXPECT_EQ(CCommandTable::StatusText(ID_FOLDER_NEW), "Create a New Folder");
    EXPECT_EQ(CCommandTable::ToolTip(ID_FOLDER_NEW), "New Folder");
    EXPECT_EQ(CCommandTable::StatusText(ID_SORT_BY_DATE), "Sort List by Date");
    EXPECT_EQ(CCommandTable::ToolTip(ID_SORT_BY_DATE), "");
    EXPECT_EQ(CCommandTable::ToolTip(ID_MOVE_TO_CARD2), "Move To Card 2");
}
