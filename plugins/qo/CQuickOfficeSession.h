#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/CAutomationClient.h"

// One use of QuickOffice's automation object "QuicksheetPC.Session": connects (the running
// object first, else a new instance) and calls members by name, each one looked up in
// English (0x409). What it obtained is released when the session goes. An automation error
// (a member that cannot be resolved, a server that dies or does not answer within the bound)
// is kept in Error(); a member is never called under a guessed id.
class CQuickOfficeSession {
public:
    explicit CQuickOfficeSession(CAutomationClient::Bounds bounds);

    // False when QuickOffice is unknown here or cannot be started.
    bool Connect();
    // The object a member of the main object hands out; nothing on an error or another result.
    std::optional<CAutomationObject> ObjectFrom(const std::string& member);
    // A member's boolean answer; nothing on an error or another result.
    std::optional<bool> AskFlag(const CAutomationObject& object, const std::string& member);
    // Calls a member for its effect; false on an automation error.
    bool Run(const CAutomationObject& object, const std::string& member,
             const std::vector<std::string>& arguments);

    // Why the last member call failed at the automation layer; empty when none did.
    const std::string& Error() const { return m_strError; }

private:
    std::optional<CAutomationValue> Call(const CAutomationObject& object, const std::string& member,
                                         const std::vector<std::string>& arguments);

    CAutomationClient m_client;
    CAutomationObject m_main;
    std::string m_strError;
};
