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

// The menus and the toolbar of the main window as data; the widgets build their menus from it.
class CMenuModel {
public:
    // Menu 102: the menu bar's pop-ups in order: File, Folders, View, Tools, Help.
    static std::vector<SMenuItem> MainMenu();
    // The View pop-up's index in the menu bar.
    static constexpr int kViewMenuIndex = 2;
    // Menus 137 ("Card 1") and 138 ("Card 1", "Card 2") of the Move To Card button's arrow.
    static std::vector<SMenuItem> MoveToCardMenu(bool withCard2);
    // Toolbar 102, left to right.
    static std::vector<SToolbarItem> Toolbar();
};
