#include "conduit/CTerminalQuestions.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool CTerminalQuestions::Interactive() const {
    const char* nonInteractive = std::getenv("ORVANE_NONINTERACTIVE");
    if (nonInteractive != nullptr && std::strcmp(nonInteractive, "1") == 0) {
        return false;
    }
    return isatty(fileno(m_in)) != 0;
}

bool CTerminalQuestions::AskYesNo(const std::string& text) {
    if (!Interactive()) {
        std::fprintf(m_out, "orvane: message: %s\n", text.c_str());
        return false;
    }
    std::fprintf(m_out, "%s [y/N] ", text.c_str());
    std::fflush(m_out);
    char answer[16] = {};
    if (std::fgets(answer, sizeof answer, m_in) == nullptr) {
        return false;
    }
    return answer[0] == 'y' || answer[0] == 'Y';
}
