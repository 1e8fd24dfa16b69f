#include "desktop/frame/CFrameUserState.h"

#include "catalog/Archive.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "catalog/NodeKind.h"
#include "desktop/views/CommandIds.h"

bool CFrameUserState::Load(const std::string& userDataFolder, std::string& error) {
    if (!Read(userDataFolder, error)) {
        return false;
    }
    UpdateCardNames();
    return true;
}

bool CFrameUserState::Reload(const std::string& userDataFolder, std::string& error) {
    std::unique_ptr<COVDeskConfig> held = std::move(m_config);
    if (!Read(userDataFolder, error)) {
        m_config = std::move(held);
        return false;
    }
    if (held != nullptr) {
        m_config->m_nViewMode = held->m_nViewMode;
        m_config->m_nStorageFilter = held->m_nStorageFilter;
        m_config->m_nShowHidden = held->m_nShowHidden;
        m_config->m_nSelectedNodeKind = held->m_nSelectedNodeKind;
        m_config->m_dwSelectedNodeId = held->m_dwSelectedNodeId;
    }
    UpdateCardNames();
    return true;
}

bool CFrameUserState::Read(const std::string& userDataFolder, std::string& error) {
    m_config.reset();
    try {
        m_config = std::make_unique<COVDeskConfig>(userDataFolder);
    } catch (const CArchiveException& damaged) {
        error = damaged.what();
        return false;
    }
    if (m_config->m_nStorageFilter < kStorageRam ||
        m_config->m_nStorageFilter > kStorageEverywhere) {
        m_config->m_nStorageFilter = kStorageEverywhere;
    }
    return true;
}

void CFrameUserState::UpdateCardNames() {
    m_config->m_strCard1Name = CardDisplayName(m_config->m_wCard1Kind);
    m_config->m_strCard2Name = CardDisplayName(m_config->m_wCard2Kind);
    m_config->Save();
}

void CFrameUserState::SaveViewState(const std::optional<SNodeSelection>& selection) {
    if (selection) {
        m_config->m_nSelectedNodeKind = selection->nKind;
        m_config->m_dwSelectedNodeId = selection->dwId;
    }
    m_config->Save();
}

void CFrameUserState::AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card) {
    ::AdjustFreeSpace(*m_config, bytes, toRam, card);
    m_config->Save();
}

bool CFrameUserState::HasCard1() const {
    return IsCardPresent(m_config->m_wCard1Kind);
}

bool CFrameUserState::HasCard2() const {
    return IsCardPresent(m_config->m_wCard2Kind);
}

std::uint16_t CFrameUserState::CardKind(int slot) const {
    if (!HasRecord()) {
        return kCardKindNone;
    }
    if (slot == 1) {
        return m_config->m_wCard1Kind;
    }
    return slot == 2 ? m_config->m_wCard2Kind : kCardKindNone;
}

std::string CFrameUserState::CardName(int slot) const {
    if (!HasRecord() || (slot != 1 && slot != 2)) {
        return CardDisplayName(kCardKindNone);
    }
    return slot == 1 ? m_config->m_strCard1Name : m_config->m_strCard2Name;
}

SNodeSelection CFrameUserState::SavedNode() const {
    if (!HasRecord()) {
        return {kNodeApplications, 0};
    }
    return {m_config->m_nSelectedNodeKind, m_config->m_dwSelectedNodeId};
}

int CFrameUserState::StorageCommand() const {
    return ID_VIEW_RAM + m_config->m_nStorageFilter;
}

int CFrameUserState::ViewModeCommand() const {
    const int command = CommandOfViewMode(m_config->m_nViewMode);
    return command < 0 ? ID_VIEW_LARGE_ICONS : command;
}

int CFrameUserState::ViewModeOfCommand(int commandId) {
    switch (commandId) {
    case ID_VIEW_LARGE_ICONS:
        return 0;
    case ID_VIEW_DETAILS:
        return 1;
    case ID_VIEW_SMALL_ICONS:
        return 2;
    case ID_VIEW_LIST:
        return 3;
    default:
        return -1;
    }
}

int CFrameUserState::CommandOfViewMode(int mode) {
    static constexpr int kCommands[] = {ID_VIEW_LARGE_ICONS, ID_VIEW_DETAILS, ID_VIEW_SMALL_ICONS,
                                        ID_VIEW_LIST};
    return mode >= 0 && mode < 4 ? kCommands[mode] : -1;
}

int CFrameUserState::StorageSelectorOfCommand(int commandId) {
    return commandId >= ID_VIEW_RAM && commandId <= ID_VIEW_BOTH ? commandId - ID_VIEW_RAM : -1;
}
