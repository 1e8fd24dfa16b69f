#pragma once

#include "desktop/install/IInstallDialogs.h"

// The installer's questions answered without asking: every destination question with one
// memory number, the direct route where a converter could be installed first (a converter's
// own installer needs the desktop program), and no files picked. For the orvane command and
// for scripted runs.
class CFixedInstallAnswers : public IInstallDialogs {
public:
    explicit CFixedInstallAnswers(int destination) : m_nDestination(destination) {}

    std::optional<std::vector<std::string>>
    PickFiles(const std::vector<SFileTypeFilter>& filters) override;
    std::optional<int> SelectMemory(const std::vector<SMemoryLine>& lines, const std::string& path,
                                    int preselected) override;
    EFileInstallChoice AskFileInstall() override;
    CConverterPlugin* ChooseConverterToInstall(CConverterRegistry& registry,
                                               const std::string& extension) override;

private:
    int m_nDestination;
};
