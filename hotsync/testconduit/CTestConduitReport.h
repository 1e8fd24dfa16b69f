#pragma once

#include <cstdint>
#include <string>

// What the test conduit saw, one "step result [detail]" line each, appended to the file named
// by ORVANE_TESTCONDUIT_REPORT (nothing is written without it). Results are in hex.
class CTestConduitReport {
public:
    CTestConduitReport();

    void Line(const std::string& text) const;
    // Writes the step's result and gives it back.
    std::uint32_t Step(const std::string& step, std::uint32_t result,
                       const std::string& detail = {}) const;

private:
    std::string m_strPath;
};
