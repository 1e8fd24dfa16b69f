#pragma once

#include <string>

#include "conduit/settings/CHotSyncConfig.h"

// The rules of the option dialogs reached from "Change HotSync Action": 102 "Folder Tree Sync
// Options" (folderPalmWins) and 400 "File Sync Options" (filePalmWins). Two radio buttons:
// 1008 the PC side wins, 1009 the handheld side wins. The change reaches the disk when
// CfgConduit saves the options.
class COptionDlgRules {
public:
    static constexpr int kFolderOptionsDialog = 102;
    static constexpr int kFileOptionsDialog = 400;
    static constexpr int kPcWinsRadio = 1008;
    static constexpr int kPalmWinsRadio = 1009;

    COptionDlgRules(int dialogId, CHotSyncConfig& config);

    int DialogId() const { return m_nDialogId; }
    std::string Title() const;
    std::string Prompt() const;
    std::string RadioText(int radioId) const;

    // 1009 when the field is 1, else 1008.
    int InitialRadio() const;
    // Stores whether 1009 is selected; Cancel changes nothing and needs no call.
    void Ok(int selectedRadio);

private:
    std::uint32_t& Field() const;

    int m_nDialogId;
    CHotSyncConfig& m_config;
};
