#include "desktop/frame/CMenuModel.h"

#include "desktop/views/CommandIds.h"

namespace {

SMenuItem Command(int id, std::string text) {
    return {EMenuItemKind::Command, id, std::move(text), {}};
}

SMenuItem Check(int id, std::string text) {
    return {EMenuItemKind::Check, id, std::move(text), {}};
}

SMenuItem Radio(int id, std::string text) {
    return {EMenuItemKind::Radio, id, std::move(text), {}};
}

SMenuItem Separator() {
    return {EMenuItemKind::Separator, 0, {}, {}};
}

SMenuItem Popup(std::string text, std::vector<SMenuItem> children) {
    return {EMenuItemKind::Popup, 0, std::move(text), std::move(children)};
}

} // namespace

std::vector<SMenuItem> CMenuModel::MainMenu() {
    std::vector<SMenuItem> menu{
        Popup("&File", {Command(ID_INSTALL_FILE, "Install File..."), Separator(),
                        Command(ID_CHANGE_USER, "Change User..."), Separator(),
                        Command(ID_APP_EXIT, "E&xit")}),
        Popup("&Edit", {Command(ID_EDIT_UNDO, "&Undo"),
                        Command(ID_CANCEL_PENDING_CHANGE, "Cancel Pending Change")}),
        Popup("F&olders", {Command(ID_FOLDER_NEW, "New"), Command(ID_FOLDER_RENAME, "Rename"),
                           Command(ID_FOLDER_DELETE, "Delete..."), Separator(),
                           Command(ID_FOLDER_EXPAND_ALL, "Expand All"),
                           Command(ID_FOLDER_COLLAPSE_ALL, "Collapse All")}),
        Popup("&View",
              {Check(ID_VIEW_TOOLBAR, "&Toolbar"), Check(ID_VIEW_STATUS_BAR, "&Status Bar"),
               Command(ID_WINDOW_SPLIT, "S&plit"), Separator(),
               Radio(ID_VIEW_LARGE_ICONS, "Large Icons"), Radio(ID_VIEW_SMALL_ICONS, "Small Icons"),
               Radio(ID_VIEW_LIST, "List"), Radio(ID_VIEW_DETAILS, "Details"), Separator(),
               Popup("Arrange Icons",
                     {Command(ID_SORT_BY_NAME, "by Name"), Command(ID_SORT_BY_FILED, "by Filed"),
                      Command(ID_SORT_BY_SIZE, "by Size"), Command(ID_SORT_BY_DATE, "by Date"),
                      Command(ID_SORT_BY_STORAGE, "by Storage")}),
               Separator(), Check(ID_SHOW_HIDDEN, "Show Hidden Files"), Separator(),
               Radio(ID_VIEW_RAM, "RAM"), Radio(ID_VIEW_CARD1, "No Card"),
               Radio(ID_VIEW_CARD2, "No Card"), Radio(ID_VIEW_BOTH, "Both")}),
        Popup("&Tools", {Command(ID_FILE_TYPES, "File Types..."), Separator(),
                         Command(ID_EXPORT_CSV, "Export File List To CSV...")}),
        Popup("&Help", {Command(ID_APP_ABOUT, "&About Orvane Pro...")}),
    };
    // Find by typing and Reload, as file managers have them in their View menu.
    menu[kViewMenuIndex].children.insert(
        menu[kViewMenuIndex].children.end(),
        {Separator(), Command(ID_VIEW_FILTER, "Filter..."), Command(ID_VIEW_RELOAD, "Reload")});
    return menu;
}

std::vector<SMenuItem> CMenuModel::MoveToCardMenu(bool withCard2) {
    std::vector<SMenuItem> items{Command(ID_MOVE_TO_CARD1, "Card 1")};
    if (withCard2) {
        items.push_back(Command(ID_MOVE_TO_CARD2, "Card 2"));
    }
    return items;
}

std::vector<SMenuShortcut> CMenuModel::Shortcuts() {
    return {
        {ID_APP_EXIT, "Ctrl+Q"},         {ID_EDIT_UNDO, "Ctrl+Z"},
        {ID_FOLDER_NEW, "Ctrl+Shift+N"}, {ID_FOLDER_RENAME, "F2"},
        {ID_FOLDER_DELETE, "Del", true}, {ID_VIEW_LARGE_ICONS, "Ctrl+1"},
        {ID_VIEW_SMALL_ICONS, "Ctrl+2"}, {ID_VIEW_LIST, "Ctrl+3"},
        {ID_VIEW_DETAILS, "Ctrl+4"},     {ID_SHOW_HIDDEN, "Ctrl+H"},
        {ID_VIEW_FILTER, "Ctrl+F"},      {ID_VIEW_RELOAD, "F5"},
    };
}

std::vector<SToolbarItem> CMenuModel::Toolbar() {
    using enum EToolbarItemKind;
    return {
        {Button, ID_INSTALL_FILE},  {Separator, 0},
        {Button, ID_FOLDER_NEW},    {Button, ID_FOLDER_RENAME},
        {Button, ID_FOLDER_DELETE}, {Separator, 0},
        {Button, ID_MOVE_TO_RAM},   {DropDownButton, ID_MOVE_TO_CARD},
        {Button, ID_FILE_DELETE},
    };
}
