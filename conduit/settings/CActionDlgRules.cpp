#include "conduit/settings/CActionDlgRules.h"

#include "catalog/DataFile.h"
#include "hotsync/syncmgr/ConduitInterface.h"

CActionDlgRules::CActionDlgRules(int dialogId, CConduitCfgRecord record, CHotSyncConfig* config)
    : m_nDialogId(dialogId), m_record(record), m_config(config),
      m_nSelectedRadio(RadioForAction(record.TemporaryAction())) {}

int CActionDlgRules::RadioForAction(std::int32_t action) {
    if (action == kSyncActionSynchronize || action == kSyncActionSlowSync) {
        return kSynchronizeRadio;
    }
    if (action == kSyncActionHandheldOverwrites) {
        return kHandheldOverwritesRadio;
    }
    return kDoNothingRadio; // negative, 3 and every other value
}

std::string CActionDlgRules::HelpFilePath(const std::string& libraryFolder) {
    return DataFilePath(libraryFolder, "hotsync.hlp");
}

bool CActionDlgRules::OptionButtonsEnabled() const {
    return m_nSelectedRadio == kSynchronizeRadio;
}

bool CActionDlgRules::ShowSupportDialogs() const {
    return m_config != nullptr && m_config->m_dwShowSupportDialogs != 0;
}

void CActionDlgRules::ClickRadio(int radioId) {
    if (radioId == kSynchronizeRadio || radioId == kHandheldOverwritesRadio ||
        radioId == kDoNothingRadio) {
        m_nSelectedRadio = radioId;
    }
}

COptionDlgRules CActionDlgRules::FolderOptions() {
    return {COptionDlgRules::kFolderOptionsDialog, *m_config};
}

COptionDlgRules CActionDlgRules::FileOptions() {
    return {COptionDlgRules::kFileOptionsDialog, *m_config};
}

void CActionDlgRules::Ok(bool setAsDefault, bool showSupportDialogs) {
    std::int32_t action = kSyncActionDoNothing;
    if (m_nSelectedRadio == kSynchronizeRadio) {
        action = kSyncActionSynchronize;
    } else if (m_nSelectedRadio == kHandheldOverwritesRadio) {
        action = kSyncActionHandheldOverwrites;
    }
    m_record.SetNewAction(action);
    m_record.SetPreferenceKind(setAsDefault ? kPreferencePermanent : kPreferenceTemporary);
    if (m_config != nullptr) {
        m_config->m_dwShowSupportDialogs = showSupportDialogs ? 1 : 0;
    }
    m_nResult = kResultOk;
}

void CActionDlgRules::Cancel() {
    m_nResult = kResultCancel;
}
