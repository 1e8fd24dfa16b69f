#include "tests/support/ShellOpenRecorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

CShellOpenRecorder::CShellOpenRecorder(const std::string& folder)
    : m_strLog(folder + "/shell-open.log") {
    const std::string script = folder + "/shell-open.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_strLog << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("ORVANE_OPEN_COMMAND", script.c_str(), 1);
}

CShellOpenRecorder::~CShellOpenRecorder() {
    unsetenv("ORVANE_OPEN_COMMAND");
}

std::vector<std::string> CShellOpenRecorder::Opened() const {
    std::ifstream log(m_strLog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}
