#pragma once

#include <cstdint>
#include <string>

#include "conduit/settings/CConduitCfgRecord.h"
#include "conduit/settings/CHotSyncConfig.h"
#include "conduit/settings/COptionDlgRules.h"

// The rules of the "Change HotSync Action" dialogs: 101, shown by CfgConduit with the conduit's
// options, and 399, shown by ConfigureConduit without them (no option buttons, no 1010, plus a
// "Desktop overwrites handheld" button that never responds). The widgets only draw this state
// and pass the user's gestures in.
class CActionDlgRules {
public:
    static constexpr int kCfgConduitDialog = 101;
    static constexpr int kConfigureConduitDialog = 399;

    static constexpr int kGroupBox = 403;
    static constexpr int kSynchronizeRadio = 404;
    static constexpr int kDesktopOverwritesRadio = 405; // dialog 399 only, never selected
    static constexpr int kHandheldOverwritesRadio = 406;
    static constexpr int kDoNothingRadio = 407;
    static constexpr int kSetAsDefaultCheck = 411;
    static constexpr int kFolderOptionsButton = 1007;
    static constexpr int kFileOptionsButton = 1008;
    static constexpr int kShowSupportDialogsCheck = 1010;
    static constexpr int kHelpButton = 9;

    static constexpr int kResultOk = 0;
    static constexpr int kResultCancel = 1;
    static constexpr std::uint32_t kHelpContext = 131471;

    // The options are those of dialog 101; dialog 399 passes none.
    CActionDlgRules(int dialogId, CConduitCfgRecord record, CHotSyncConfig* config);

    int DialogId() const { return m_nDialogId; }
    bool HasOptions() const { return m_config != nullptr; }
    static std::string Title() { return "Orvane"; }
    static std::string GroupText() { return "HotSync Action for Orvane Conduit"; }
    // The help file beside the conduit library.
    static std::string HelpFilePath(const std::string& libraryFolder);

    int SelectedRadio() const { return m_nSelectedRadio; }
    // Whether 1007 and 1008 are enabled: only while Synchronize is selected.
    bool OptionButtonsEnabled() const;
    // The initial state of check box 1010 (dialog 101).
    bool ShowSupportDialogs() const;

    // A click on 404, 406 or 407 selects it; 405 and anything else change nothing.
    void ClickRadio(int radioId);
    // The option dialogs behind 1007 and 1008 (dialog 101 only).
    COptionDlgRules FolderOptions();
    COptionDlgRules FileOptions();

    // Writes the new action (404: 0, 406: 2, otherwise 6) and the preference kind (set as
    // default: 1, else 2) into the record and, in dialog 101, 1010 into showSupportDialogs.
    void Ok(bool setAsDefault, bool showSupportDialogs);
    // Writes nothing.
    void Cancel();
    int Result() const { return m_nResult; }

private:
    static int RadioForAction(std::int32_t action);

    int m_nDialogId;
    CConduitCfgRecord m_record;
    CHotSyncConfig* m_config;
    int m_nSelectedRadio;
    int m_nResult = kResultCancel;
};
