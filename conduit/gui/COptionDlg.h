#pragma once

#include <QDialog>

#include "conduit/settings/COptionDlgRules.h"

class QRadioButton;

// Dialog 102 "Folder Tree Sync Options" or 400 "File Sync Options": draws the rules' texts and
// radio buttons; OK hands the selected one to the rules, Cancel changes nothing.
class COptionDlg : public QDialog {
public:
    COptionDlg(COptionDlgRules& rules, QWidget* parent = nullptr);

    void accept() override;

private:
    COptionDlgRules& m_rules;
    QRadioButton* m_palmWins;
};
