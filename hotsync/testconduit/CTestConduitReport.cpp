/*
 * Appends lines to a report file whose path is read from the environment once, when the object is
 * made.
 */
#include "hotsync/testconduit/CTestConduitReport.h"

#include <cstdio>
#include <cstdlib>

CTestConduitReport::CTestConduitReport() {
    if (const char* path = std::getenv("ORVANE_TESTCONDUIT_REPORT"); path != nullptr) {
        m_strPath = path;
    }
}

void CTestConduitReport::Line(const std::string& text) const {
    if (m_strPath.empty()) {
        return;
    }
    // Closing the file after each line keeps what was written when the process is aborted later; a
    // file that cannot be opened drops the line.
    if (std::FILE* file = std::fopen(m_strPath.c_str(), "a"); file != nullptr) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fclose(file);
    }
}

std::uint32_t CTestConduitReport::Step(const std::string& step, std::uint32_t result,
                                       const std::string& detail) const {
    char code[16];
    std::snprintf(code, sizeof code, "%X", result);
    Line(step + " " + code + (detail.empty() ? "" : " " + detail));
    return result;
}
