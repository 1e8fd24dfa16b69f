#include "desktop/frame/CFrameUserState.h"

#include "catalog/Archive.h"
#include "catalog/CardKind.h"
#include "catalog/NodeKind.h"
#include "desktop/session/CDesktopSession.h"
#include "desktop/views/CommandIds.h"

bool CFrameUserState::Load(CDesktopSession& session, std::string& error) {
    m_config = nullptr;
    if (!Read(session, error)) {
        return false;
    }
    UpdateCardNames();
    return true;
}

bool CFrameUserState::Reload(CDesktopSession& session, std::string& error) {
    std::optional<COVDeskConfigFields> held;
    if (m_config != nullptr) {
        held = *m_config;
    }
    if (!Read(session, error)) {
        return false;
    }
    if (held) {
        m_config->m_nViewMode = held->m_nViewMode;
        m_config->m_nStorageFilter = held->m_nStorageFilter;
        m_config->m_nShowHidden = held->m_nShowHidden;
        m_config->m_nSelectedNodeKind = held->m_nSelectedNodeKind;
        m_config->m_dwSelectedNodeId = held->m_dwSelectedNodeId;
    }
    UpdateCardNames();
    return true;
}

bool CFrameUserState::Read(CDesktopSession& session, std::string& error) {
    try {
        session.OpenSettings();
    } catch (const CArchiveException& damaged) {
        error = damaged.what();
        return false;
    }
    m_config = session.Settings();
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

bool CFrameUserState::HasCard1() const {
    return IsCardPresent(m_config->m_wCard1Kind);
}

bool CFrameUserState::HasCard2() const {
    return IsCardPresent(m_config->m_wCard2Kind);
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
