#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "desktop/install/IInstallDialogs.h"

// Answers the installer's dialogs from queues and records what was asked: "memory FILENAME",
// "file install", "choose EXT", "pick". An empty queue answers as a cancel.
class CScriptedInstallDialogs : public IInstallDialogs {
public:
    std::optional<std::vector<std::string>>
    PickFiles(const std::vector<SFileTypeFilter>& filters) override;
    std::optional<int> SelectMemory(const std::vector<SMemoryLine>& lines, const std::string& path,
                                    int preselected) override;
    EFileInstallChoice AskFileInstall() override;
    CConverterPlugin* ChooseConverterToInstall(CConverterRegistry& registry,
                                               const std::string& extension) override;

    std::optional<std::vector<std::string>> m_picked;
    std::vector<SFileTypeFilter> m_filters;
    std::vector<SMemoryLine> m_lines;
    std::vector<int> m_preselected; // the memory each "Select Destination Memory" started on
    std::deque<std::optional<int>> m_memories;
    std::deque<EFileInstallChoice> m_fileInstall;
    bool m_bChooseFirst = false; // the first not-installed plug-in, else none
    std::vector<std::string> m_asked;
};
