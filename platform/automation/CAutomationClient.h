#pragma once

#include <chrono>
#include <string>

#include "platform/automation/CAutomationObject.h"
#include "platform/automation/CAutomationResult.h"
#include "platform/automation/CAutomationValue.h"

// Finds and reaches automation objects of this user: class lookup by prog id in the registry
// (CAutomationClassRegistry), the running object of a class in the running-object table
// (CRunningObjectTable), or a new server started from the class's registered command line.
// Every wait is bounded; failures are error results, never exceptions.
class CAutomationClient {
public:
    struct Bounds {
        // How long a started server may take to publish its object.
        std::chrono::milliseconds m_start{10000};
        // How long one call may take, connecting included.
        std::chrono::milliseconds m_call{60000};
    };

    CAutomationClient();
    explicit CAutomationClient(Bounds bounds);

    CAutomationResult<std::string> ClassIdFromProgId(const std::string& progId) const;
    // The running object of the class; an error when none is published.
    CAutomationResult<CAutomationObject> GetActiveObject(const std::string& classId) const;
    // Starts the class's server from its registered command line (an argument vector, no
    // shell) and connects once it has published. A server that ends before publishing is
    // reported with its exit status; one that does not publish within the start bound is
    // ended (SIGTERM) and reported.
    CAutomationResult<CAutomationObject> CreateInstance(const std::string& classId) const;
    // The running object of the prog id's class, else a new instance.
    CAutomationResult<CAutomationObject> Connect(const std::string& progId) const;

private:
    CAutomationResult<CAutomationObject> Attach(const std::string& classId) const;

    Bounds m_bounds;
};
