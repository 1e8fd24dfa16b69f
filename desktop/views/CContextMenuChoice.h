#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/views/CMenuItem.h"

class CDesktopSession;

// The cards as the context menus need them: kinds (kCardKindNone for an empty slot) and names.
struct CCardSlots {
    std::uint16_t m_wCard1Kind = 0xFFFF;
    std::uint16_t m_wCard2Kind = 0xFFFF;
    std::string m_strCard1Name;
    std::string m_strCard2Name;

    // The cards of the session's settings record.
    static CCardSlots Of(const CDesktopSession& session);

    // Sub-menu 0 without card 1, 1 with card 1 only, 2 with both cards.
    int MenuVariant() const;
};

// What the file list's menu is for: whether a selected file has a change to take back, and
// whether every selected row is a deleted file's (which the other commands pass over).
struct SSelectedFiles {
    bool bPending = false;
    bool bOnlyDeleted = false;
};

// Which context menu items the two views offer for the cards present: the file list's menu
// (136) and the folder tree's (135), with the "Move To " items named after the cards.
class CContextMenuChoice {
public:
    // "Cancel Pending Change" is offered when a selected file has a change to take back; for
    // deleted files only, every other item is greyed.
    static std::vector<CMenuItem> FilesMenu(const CCardSlots& cards,
                                            const SSelectedFiles& selected = {});
    // On the Device node every item but "New Folder" is greyed. "Install File..." installs into
    // the folder the menu is for.
    static std::vector<CMenuItem> FoldersMenu(const CCardSlots& cards, bool onDevice);
};
