#include "tests/support/ScriptedInstallDialogs.h"

#include "desktop/conversion/CConverterRegistry.h"

std::optional<std::vector<std::string>>
CScriptedInstallDialogs::PickFiles(const std::vector<SFileTypeFilter>& filters) {
    m_asked.push_back("pick");
    m_filters = filters;
    return m_picked;
}

std::optional<int> CScriptedInstallDialogs::SelectMemory(const std::vector<SMemoryLine>& lines,
                                                         const std::string& path, int preselected) {
    m_asked.push_back("memory " + path.substr(path.rfind('/') + 1));
    m_lines = lines;
    m_preselected.push_back(preselected);
    if (m_memories.empty()) {
        return std::nullopt;
    }
    const std::optional<int> answer = m_memories.front();
    m_memories.pop_front();
    return answer;
}

EFileInstallChoice CScriptedInstallDialogs::AskFileInstall() {
    m_asked.push_back("file install");
    if (m_fileInstall.empty()) {
        return EFileInstallChoice::Cancel;
    }
    const EFileInstallChoice answer = m_fileInstall.front();
    m_fileInstall.pop_front();
    return answer;
}

CConverterPlugin* CScriptedInstallDialogs::ChooseConverterToInstall(CConverterRegistry& registry,
                                                                    const std::string& extension) {
    m_asked.push_back("choose " + extension);
    return m_bChooseFirst ? registry.NotInstalledAt(0) : nullptr;
}
