#include "desktop/views/CContextMenuChoice.h"

#include "catalog/CardKind.h"
#include "desktop/views/CommandIds.h"
#include "desktop/views/IViewHost.h"

namespace {

const CMenuItem kSeparator{};

std::string MoveToText(const std::string& cardName) {
    return "Move To " + cardName;
}

} // namespace

CCardSlots CCardSlots::Of(const IViewHost& host) {
    return {host.CardKind(1), host.CardKind(2), host.CardName(1), host.CardName(2)};
}

int CCardSlots::MenuVariant() const {
    if (!IsCardPresent(m_wCard1Kind)) {
        return 0;
    }
    return IsCardPresent(m_wCard2Kind) ? 2 : 1;
}

std::vector<CMenuItem> CContextMenuChoice::FilesMenu(const CCardSlots& cards) {
    const int variant = cards.MenuVariant();
    std::vector<CMenuItem> items;
    if (variant >= 1) {
        items.push_back({ID_MOVE_TO_RAM, "Move To Ram"});
        items.push_back({ID_MOVE_TO_CARD1, MoveToText(cards.m_strCard1Name)});
    }
    if (variant == 2) {
        items.push_back({ID_MOVE_TO_CARD2, MoveToText(cards.m_strCard2Name)});
    }
    if (variant >= 1) {
        items.push_back(kSeparator);
    }
    items.push_back({ID_LAUNCH_PC_FILE, "Launch PC File..."});
    items.push_back({ID_FILE_PROPERTIES, "Properties..."});
    items.push_back(kSeparator);
    items.push_back({ID_FILE_DELETE, "Delete..."});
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
