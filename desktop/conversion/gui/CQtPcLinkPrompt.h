#pragma once

#include <functional>

#include "desktop/conversion/IPcLinkPrompt.h"

class QWidget;

// The desktop program's answers to IPcLinkPrompt: the "Link to PC File" dialog, the open-file
// dialog, and the file list's Properties command. With ORVANE_NONINTERACTIVE=1 the dialogs
// are cancelled without being shown.
class CQtPcLinkPrompt : public IPcLinkPrompt {
public:
    CQtPcLinkPrompt(QWidget* parent, std::function<void()> showProperties);

    ELinkChoice AskToLink(const std::string& entryName) override;
    std::optional<std::string> ChoosePcFile() override;
    void ShowFileProperties() override;

private:
    QWidget* m_pParent;
    std::function<void()> m_showProperties;
};
