#include "desktop/install/CFixedInstallAnswers.h"

std::optional<std::vector<std::string>>
CFixedInstallAnswers::PickFiles(const std::vector<SFileTypeFilter>&) {
    return std::nullopt;
}

std::optional<int> CFixedInstallAnswers::SelectMemory(const std::vector<SMemoryLine>&,
                                                      const std::string&, int) {
    return m_nDestination;
}

EFileInstallChoice CFixedInstallAnswers::AskFileInstall() {
    return EFileInstallChoice::DirectInstall;
}

CConverterPlugin* CFixedInstallAnswers::ChooseConverterToInstall(CConverterRegistry&,
                                                                 const std::string&) {
    return nullptr;
}
