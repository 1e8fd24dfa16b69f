#pragma once

#include <QString>

#include "desktop/install/IInstallDialogs.h"

class QWidget;

// The desktop program's answers to the installer: the open-file dialog, "Select Destination
// Memory", "File Installation" and "Install File Type Converter". With
// ORVANE_NONINTERACTIVE=1 every dialog is cancelled without being shown.
class CQtInstallDialogs : public IInstallDialogs {
public:
    explicit CQtInstallDialogs(QWidget* parent) : m_pParent(parent) {}

    std::optional<std::vector<std::string>>
    PickFiles(const std::vector<SFileTypeFilter>& filters) override;
    std::optional<int> SelectMemory(const std::vector<SMemoryLine>& lines, const std::string& path,
                                    int preselected) override;
    EFileInstallChoice AskFileInstall() override;
    CConverterPlugin* ChooseConverterToInstall(CConverterRegistry& registry,
                                               const std::string& extension) override;

private:
    QWidget* m_pParent;
};

// The filter entry in the syntax of Qt's file dialog: the label unchanged, then the patterns in
// parentheses, which the dialog hides. "*.*" is every file here, "*" in Qt's terms.
QString QtNameFilter(const SFileTypeFilter& filter);
