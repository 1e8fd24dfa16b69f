/*
 * Lets one class serve two dialogs: the dialog id picks both the texts and the option being
 * edited. Field turns the id into a reference into the shared CHotSyncConfig; InitialRadio reads
 * through it and Ok writes through it, so the choice is in the options object at once. An id other
 * than kFolderOptionsDialog is treated as the file dialog.
 */
#include "conduit/settings/COptionDlgRules.h"

COptionDlgRules::COptionDlgRules(int dialogId, CHotSyncConfig& config)
    : m_nDialogId(dialogId), m_config(config) {}

std::uint32_t& COptionDlgRules::Field() const {
    return m_nDialogId == kFolderOptionsDialog ? m_config.m_dwFolderPalmWins
                                               : m_config.m_dwFilePalmWins;
}

std::string COptionDlgRules::Title() const {
    return m_nDialogId == kFolderOptionsDialog ? "Folder Tree Sync Options" : "File Sync Options";
}

std::string COptionDlgRules::Prompt() const {
    if (m_nDialogId == kFolderOptionsDialog) {
        return "The Folder tree can only be changed on one side between Hotsync sessions. If you "
               "do change the Folder tree on the Palm and the PC, then one tree must overwrite the "
               "other. In the event this happens, please choose the side to win:";
    }
    return "If a file is assigned on both the Palm and the PC, which assignment should sync:";
}

std::string COptionDlgRules::RadioText(int radioId) const {
    const bool folders = m_nDialogId == kFolderOptionsDialog;
    if (radioId == kPalmWinsRadio) {
        return folders ? "Palm Folder Tree should overwrite PC Folder Tree."
                       : "Palm Record should overwrite PC Record";
    }
    return folders ? "PC Folder Tree should overwrite Palm Folder Tree."
                   : "PC Record should overwrite Palm Record";
}

int COptionDlgRules::InitialRadio() const {
    return Field() == 1 ? kPalmWinsRadio : kPcWinsRadio;
}

// An id other than 1009 stores 0, so the PC side wins for 1008 as well as for no selection.
void COptionDlgRules::Ok(int selectedRadio) {
    Field() = selectedRadio == kPalmWinsRadio ? 1 : 0;
}
