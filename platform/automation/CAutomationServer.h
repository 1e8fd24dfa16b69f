#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/automation/CDispatchObject.h"

// Publishes one object in the running-object table under a class id, for the automation
// clients of this user (CAutomationClient). Each connection starts with a reference to the
// published object; objects that members hand out become further references of that
// connection, dropped when the client releases them or disconnects.
//
// One server thread, owned by this object, takes the connections (peers of another user are
// turned away) and runs every member call, one at a time.
class CAutomationServer {
public:
    // Throws std::runtime_error when the class id is not valid, a live server has published
    // the class already, or the socket cannot be made.
    CAutomationServer(std::string classId, std::shared_ptr<CDispatchObject> root);
    // Withdraws the object; connected clients then get errors. A call under way finishes
    // first, unless this runs inside a member, which is allowed.
    ~CAutomationServer();
    CAutomationServer(const CAutomationServer&) = delete;
    CAutomationServer& operator=(const CAutomationServer&) = delete;

    // Stops serving and withdraws the object; may be called from a member.
    void Stop();
    // Waits until the server has stopped, at most timeout; true when it has.
    bool WaitUntilStopped(std::chrono::milliseconds timeout);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
