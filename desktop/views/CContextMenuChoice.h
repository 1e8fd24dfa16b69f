#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/views/CMenuItem.h"

class IViewHost;

// The cards as the context menus need them: kinds (kCardKindNone for an empty slot) and names.
struct CCardSlots {
    std::uint16_t m_wCard1Kind = 0xFFFF;
    std::uint16_t m_wCard2Kind = 0xFFFF;
    std::string m_strCard1Name;
    std::string m_strCard2Name;

    static CCardSlots Of(const IViewHost& host);

    // Sub-menu 0 without card 1, 1 with card 1 only, 2 with both cards.
    int MenuVariant() const;
};

// Which context menu items the two views offer for the cards present: the file list's menu
// (136) and the folder tree's (135), with the "Move To " items named after the cards.
class CContextMenuChoice {
public:
    static std::vector<CMenuItem> FilesMenu(const CCardSlots& cards);
    // On the Device node every item but "New Folder" is greyed. "Install File..." installs into
    // the folder the menu is for.
    static std::vector<CMenuItem> FoldersMenu(const CCardSlots& cards, bool onDevice);
};
