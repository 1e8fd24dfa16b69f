#include "desktop/frame/CMenuModel.h"

#include <gtest/gtest.h>

#include "desktop/views/CommandIds.h"

namespace {

std::vector<int> Ids(const std::vector<SMenuItem>& items) {
    std::vector<int> ids;
    for (const SMenuItem& item : items) {
        ids.push_back(item.nId);
    }
    return ids;
}

} // namespace

TEST(CMenuModelTest, MenuBarHasItsPopupsWithTheViewMenuFourth) {
    const auto menu = CMenuModel::MainMenu();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].strText, "&File");
    EXPECT_EQ(menu[1].strText, "&Edit");
    EXPECT_EQ(menu[2].strText, "F&olders");
    EXPECT_EQ(menu[CMenuModel::kViewMenuIndex].strText, "&View");
    EXPECT_EQ(menu[4].strText, "&Tools");
    EXPECT_EQ(menu[5].strText, "&Help");
    EXPECT_EQ(Ids(menu[0].children),
              (std::vector<int>{ID_INSTALL_FILE, 0, ID_CHANGE_USER, 0, ID_APP_EXIT}));
    EXPECT_EQ(menu[0].children[0].strText, "Install File...");
    EXPECT_EQ(Ids(menu[1].children), (std::vector<int>{ID_EDIT_UNDO, ID_CANCEL_PENDING_CHANGE}));
    EXPECT_EQ(Ids(menu[2].children),
              (std::vector<int>{ID_FOLDER_NEW, ID_FOLDER_RENAME, ID_FOLDER_DELETE, 0,
                                ID_FOLDER_EXPAND_ALL, ID_FOLDER_COLLAPSE_ALL}));
    EXPECT_EQ(Ids(menu[4].children), (std::vector<int>{ID_FILE_TYPES, 0, ID_EXPORT_CSV}));
}

TEST(CMenuModelTest, ViewMenuHasItsRadioGroupsAndCheckMark) {
    const auto menu = CMenuModel::MainMenu();
    const auto& view = menu[CMenuModel::kViewMenuIndex].children;
    EXPECT_EQ(Ids(view), (std::vector<int>{ID_VIEW_TOOLBAR,
                                           ID_VIEW_STATUS_BAR,
                                           ID_WINDOW_SPLIT,
                                           0,
                                           ID_VIEW_LARGE_ICONS,
                                           ID_VIEW_SMALL_ICONS,
                                           ID_VIEW_LIST,
                                           ID_VIEW_DETAILS,
                                           0,
                                           0,
                                           0,
                                           ID_SHOW_HIDDEN,
                                           0,
                                           ID_VIEW_RAM,
                                           ID_VIEW_CARD1,
                                           ID_VIEW_CARD2,
                                           ID_VIEW_BOTH,
                                           0,
                                           ID_VIEW_FILTER,
                                           ID_VIEW_RELOAD}));
    EXPECT_EQ(view[4].eKind, EMenuItemKind::Radio);
    EXPECT_EQ(view[11].eKind, EMenuItemKind::Check);
    EXPECT_EQ(view[14].strText, "No Card");
    EXPECT_EQ(view[16].strText, "Both");
    const SMenuItem& arrange = view[9];
    EXPECT_EQ(arrange.eKind, EMenuItemKind::Popup);
    EXPECT_EQ(arrange.strText, "Arrange Icons");
    EXPECT_EQ(Ids(arrange.children),
              (std::vector<int>{ID_SORT_BY_NAME, ID_SORT_BY_FILED, ID_SORT_BY_SIZE, ID_SORT_BY_DATE,
                                ID_SORT_BY_STORAGE}));
}

TEST(CMenuModelTest, MoveToCardMenusAndToolbarOrder) {
    EXPECT_EQ(Ids(CMenuModel::MoveToCardMenu(false)), (std::vector<int>{ID_MOVE_TO_CARD1}));
    EXPECT_EQ(Ids(CMenuModel::MoveToCardMenu(true)),
              (std::vector<int>{ID_MOVE_TO_CARD1, ID_MOVE_TO_CARD2}));
    std::vector<int> toolbar;
    for (const SToolbarItem& item : CMenuModel::Toolbar()) {
        toolbar.push_back(item.nId);
    }
    EXPECT_EQ(toolbar, (std::vector<int>{ID_INSTALL_FILE, 0, ID_FOLDER_NEW, ID_FOLDER_RENAME,
                                         ID_FOLDER_DELETE, 0, ID_MOVE_TO_RAM, ID_MOVE_TO_CARD,
                                         ID_FILE_DELETE}));
    EXPECT_EQ(CMenuModel::Toolbar()[7].eKind, EToolbarItemKind::DropDownButton);
}
