#pragma once

#include <cstdint>
#include <string>

#include "hotsync/testconduit/CTestConduitReport.h"

// Runs every Sync Manager call the way a conduit does and reports each result: the handheld
// application's rescan, OrvaneDB read by modified marks and by index, a database of its own
// made, written, read back, cleaned and purged, a database search, and the log entry.
class CSyncCallTour {
public:
    explicit CSyncCallTour(const CTestConduitReport& report) : m_report(report) {}

    // 0 when every call answered as expected.
    std::uint32_t Run() const;

private:
    void ReadOrvaneDb() const;
    void WriteOwnDatabase() const;
    void CleanOwnDatabase() const;
    void PurgeScratchDatabase() const;
    void FindApplications() const;
    // Reads records until the call answers something else than 0; gives the count.
    int CountRecords(std::uint8_t handle, bool modifiedOnly) const;
    bool Expect(const std::string& step, std::uint32_t result, std::uint32_t expected) const;

    const CTestConduitReport& m_report;
    mutable bool m_bFailed = false;
};
