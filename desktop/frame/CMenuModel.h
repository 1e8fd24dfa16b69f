#pragma once

#include <string>
#include <vector>

enum class EMenuItemKind {
    Command,
    Check, // shows a check mark while its state is on
    Radio, // one of a run of radio items next to each other: exactly one is marked
    Separator,
    Popup, // a submenu; its items are in children
};

struct SMenuItem {
    EMenuItemKind eKind = EMenuItemKind::Command;
    int nId = 0; // 0 for separators and pop-ups
    std::string strText;
    std::vector<SMenuItem> children;
};

enum class EToolbarItemKind { Button, DropDownButton, Separator };

struct SToolbarItem {
    EToolbarItemKind eKind;
    int nId; // 0 for separators
};

// A key that runs a menu item's command, shown beside the item. A pane key is one the
// focused pane handles itself (the Delete key, on its release): the menu only shows it.
struct SMenuShortcut {
    int nId;
    std::string strKeys; // in Qt's portable text, "Ctrl+Q"
    bool bPaneKey = false;
};

// The menus and the toolbar of the main window as data; the widgets build their menus from it.
class CMenuModel {
public:
    // Menu 102: the menu bar's pop-ups in order: File, Folders, View, Tools, Help. The File menu
    // starts with Install File, which the toolbar has too.
    static std::vector<SMenuItem> MainMenu();
    // The View pop-up's index in the menu bar.
    static constexpr int kViewMenuIndex = 2;
    // Menus 137 ("Card 1") and 138 ("Card 1", "Card 2") of the Move To Card button's arrow.
    static std::vector<SMenuItem> MoveToCardMenu(bool withCard2);
    // The keys of the menu bar's items, as Linux programs have them.
    static std::vector<SMenuShortcut> Shortcuts();
    // Toolbar 102, left to right.
    static std::vector<SToolbarItem> Toolbar();
};
