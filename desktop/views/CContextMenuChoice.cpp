#include "desktop/views/CContextMenuChoice.h"

#include "catalog/CardKind.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/CommandIds.h"

namespace {

const CMenuItem kSeparator{};

std::string MoveToText(const std::string& cardName) {
    return "Move To " + cardName;
}

} // namespace

CCardSlots CCardSlots::Of(const CDesktopSession& session) {
    return {session.CardKind(1), session.CardKind(2), session.CardName(1), session.CardName(2)};
}

int CCardSlots::MenuVariant() const {
    if (!IsCardPresent(m_wCard1Kind)) {
        return 0;
    }
    return IsCardPresent(m_wCard2Kind) ? 2 : 1;
}

std::vector<CMenuItem> CContextMenuChoice::FilesMenu(const CCardSlots& cards,
                                                     const SSelectedFiles& selected) {
    const int variant = cards.MenuVariant();
    const bool onFiles = !selected.bOnlyDeleted;
    std::vector<CMenuItem> items;
    if (variant >= 1) {
        items.push_back({ID_MOVE_TO_RAM, "Move To Ram", onFiles});
        items.push_back({ID_MOVE_TO_CARD1, MoveToText(cards.m_strCard1Name), onFiles});
    }
    if (variant == 2) {
        items.push_back({ID_MOVE_TO_CARD2, MoveToText(cards.m_strCard2Name), onFiles});
    }
    if (variant >= 1) {
        items.push_back(kSeparator);
    }
    items.push_back({ID_LAUNCH_PC_FILE, "Launch PC File...", onFiles});
    items.push_back({ID_FILE_PROPERTIES, "Properties...", onFiles});
    items.push_back(kSeparator);
    if (selected.bPending) {
        items.push_back({ID_CANCEL_PENDING_CHANGE, "Cancel Pending Change"});
    }
    items.push_back({ID_FILE_DELETE, "Delete...", onFiles});
    return items;
}

std::vector<CMenuItem> CContextMenuChoice::FoldersMenu(const CCardSlots& cards, bool onDevice) {
    const int variant = cards.MenuVariant();
    const bool folderOnly = !onDevice;
    std::vector<CMenuItem> items{
        {ID_FOLDER_NEW, "New Folder"},
        {ID_FOLDER_RENAME, "Rename", folderOnly},
        {ID_FOLDER_DELETE, "Delete", folderOnly},
        kSeparator,
        {ID_INSTALL_FILE, "Install File...", folderOnly},
    };
    if (variant >= 1) {
        items.push_back(kSeparator);
        items.push_back({ID_TREE_MOVE_TO_RAM, "Move To RAM", folderOnly});
        items.push_back({ID_TREE_MOVE_TO_CARD1, MoveToText(cards.m_strCard1Name), folderOnly});
    }
    if (variant == 2) {
        items.push_back({ID_TREE_MOVE_TO_CARD2, MoveToText(cards.m_strCard2Name), folderOnly});
    }
    return items;
}
