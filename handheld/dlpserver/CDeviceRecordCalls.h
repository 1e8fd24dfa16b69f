#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to the calls a record sync makes on an open database: the
// reads that go on from the database's cursor (ReadNextModifiedRec, ReadNextRecInCategory,
// ReadNextModifiedRecInCategory; ResetRecordIndex starts it again), the housekeeping at the
// end of a sync (CleanUpDatabase, ResetSyncFlags), MoveCategory and DeleteResource, each by the
// rules of CDeviceOpenDatabase.
class CDeviceRecordCalls {
public:
    explicit CDeviceRecordCalls(CDeviceDatabaseCalls& databases) : m_databases(databases) {}

    // The answer to such a call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

private:
    // The first record from the cursor on that passes; the cursor moves past it.
    SDlpResult ReadNext(const DlpCallArgs& args,
                        const std::function<bool(const CPalmRecord&)>& passes);
    SDlpResult DeleteResource(const DlpCallArgs& args);
    CDeviceOpenDatabase& Open(const DlpCallArgs& args);

    CDeviceDatabaseCalls& m_databases;
};
