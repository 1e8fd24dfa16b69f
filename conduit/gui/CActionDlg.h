#pragma once

#include <QDialog>
#include <map>

#include "conduit/settings/CActionDlgRules.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

// Dialog 101 or 399 "Change HotSync Action": draws the state of the rules and passes the user's
// gestures in. Widgets carry object names after their control ids ("radio404", "button1007",
// "check411", ...). Help opens the help file beside the conduit library with the shell.
class CActionDlg : public QDialog {
public:
    CActionDlg(CActionDlgRules& rules, std::string libraryFolder, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    void AddRadio(int id, const char* text);
    void ShowRulesState();

    CActionDlgRules& m_rules;
    std::string m_strLibraryFolder;
    std::map<int, QRadioButton*> m_radios;
    QCheckBox* m_setAsDefault = nullptr;
    QCheckBox* m_showSupportDialogs = nullptr;
    QPushButton* m_folderOptions = nullptr;
    QPushButton* m_fileOptions = nullptr;
};
