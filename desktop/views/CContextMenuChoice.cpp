#include "desktop/views/CContextMenuChoice.h"

#include "catalog/CardKind.h"
#include "desktop/views/CommandId.h"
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
        items.push_back({kCmdMoveToRam, "Move To Ram"});
        items.push_back({kCmdMoveToCard, MoveToText(cards.m_strCard1Name)});
    }
    if (variant == 2) {
        items.push_back({kCmdMoveToCard2, MoveToText(cards.m_strCard2Name)});
    }
    if (variant >= 1) {
        items.push_back(kSeparator);
    }
    items.push_back({kCmdLaunchPcFile, "Launch PC File..."});
    items.push_back({kCmdProperties, "Properties..."});
    items.push_back(kSeparator);
    items.push_back({kCmdDeleteFile, "Delete..."});
    return items;
}

std::vector<CMenuItem> CContextMenuChoice::FoldersMenu(const CCardSlots& cards, bool onDevice) {
    const int variant = cards.MenuVariant();
    const bool folderOnly = !onDevice;
    std::vector<CMenuItem> items{
        {kCmdNewFolder, "New Folder"},
        {kCmdRenameFolder, "Rename", folderOnly},
        {kCmdDeleteFolder, "Delete", folderOnly},
    };
    if (variant >= 1) {
        items.push_back(kSeparator);
        items.push_back({kCmdTreeMoveToRam, "Move To RAM", folderOnly});
        items.push_back({kCmdTreeMoveToCard, MoveToText(cards.m_strCard1Name), folderOnly});
    }
    if (variant == 2) {
        items.push_back({kCmdTreeMoveToCard2, MoveToText(cards.m_strCard2Name), folderOnly});
    }
    return items;
}
