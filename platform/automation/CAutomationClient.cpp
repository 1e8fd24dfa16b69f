/*
 * Turns a prog id or class id into a reference to a server's root object. Connect resolves the
 * prog id, tries a socket that is already listening and otherwise falls back to CreateInstance,
 * which starts the registered command and polls until the socket listens, the process ends or the
 * start bound passes. Successful paths end in Attach, which opens a new connection. Nothing but
 * the bounds is kept between calls.
 */
#include "platform/automation/CAutomationClient.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>

#include "platform/automation/CAutomationClassRegistry.h"
#include "platform/automation/CAutomationConnection.h"
#include "platform/automation/CRunningObjectTable.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/CLocalSocket.h"
#include "platform/processes/CChildProcess.h"

namespace {

using ObjectResult = CAutomationResult<CAutomationObject>;
// With the default start bound of 10000 ms this gives at most about 1000 probes of the socket.
constexpr std::chrono::milliseconds kPublishPollInterval{10};

// True once the child has ended; it stays waitable (WNOWAIT) for CChildProcess to reap.
bool HasEnded(pid_t pid) {
    // With WNOHANG, waitid also returns 0 when the child is still running. The zeroed si_pid then
    // stays different from pid, which is what tells the two cases apart.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// The class's socket, or a failure when the runtime folder cannot be used.
CAutomationResult<std::string> SocketPathOf(const std::string& classId) {
    try {
        return CRunningObjectTable::SocketPath(classId);
    } catch (const std::runtime_error& error) {
        return CAutomationResult<std::string>::Failure(error.what());
    }
}

} // namespace

CAutomationClient::CAutomationClient() : CAutomationClient(Bounds{}) {}

CAutomationClient::CAutomationClient(Bounds bounds) : m_bounds(bounds) {}

CAutomationResult<std::string>
CAutomationClient::ClassIdFromProgId(const std::string& progId) const {
    CAutomationClassRegistry registry;
    if (auto classId = registry.ClassIdOf(progId)) {
        return *classId;
    }
    return CAutomationResult<std::string>::Failure("no automation class is registered as " +
                                                   progId);
}

CAutomationResult<CAutomationObject>
CAutomationClient::GetActiveObject(const std::string& classId) const {
    if (!CRunningObjectTable::IsValidClassName(classId)) {
        return ObjectResult::Failure("not a valid class id: " + classId);
    }
    return Attach(classId);
}

CAutomationResult<CAutomationObject>
CAutomationClient::CreateInstance(const std::string& classId) const {
    CAutomationClassRegistry registry;
    const auto command = registry.ServerCommandOf(classId);
    if (!command) {
        return ObjectResult::Failure("no server command line is registered for class " + classId);
    }
    // Before the server starts: with nowhere to publish, it must not be left running.
    const auto socketPath = SocketPathOf(classId);
    if (!socketPath.Ok()) {
        return ObjectResult::Failure(socketPath.Error());
    }
    CChildProcess server = CChildProcess::Start(*command);
    if (!server.Started()) {
        return ObjectResult::Failure(server.ErrorText());
    }
    // A steady clock keeps the bound unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + m_bounds.m_start;
    for (;;) {
        // Probed before the other two checks, so a server that listens is used even if the
        // deadline has just passed, and a start bound of 0 still gets one probe.
        if (CLocalSocket::IsListening(socketPath.Value())) {
            // The server has to go on running after this local handle is destroyed.
            server.Detach();
            return Attach(classId);
        }
        // HasEnded leaves the child waitable, so Wait() can still collect its exit status and has
        // no running process to wait for.
        if (HasEnded(server.Pid())) {
            const int status = server.Wait();
            return ObjectResult::Failure(command->front() + " ended before publishing class " +
                                         classId + " (exit status " + std::to_string(status) + ")");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(server.Pid(), SIGTERM);
            server.Detach();
            return ObjectResult::Failure(command->front() + " did not publish class " + classId +
                                         " in time");
        }
        std::this_thread::sleep_for(kPublishPollInterval);
    }
}

CAutomationResult<CAutomationObject> CAutomationClient::Connect(const std::string& progId) const {
    const auto classId = ClassIdFromProgId(progId);
    if (!classId.Ok()) {
        return ObjectResult::Failure(classId.Error());
    }
    const auto socketPath = SocketPathOf(classId.Value());
    if (!socketPath.Ok()) {
        return ObjectResult::Failure(socketPath.Error());
    }
    // The server may stop between this probe and Attach. A failed Attach is therefore not reported
    // but leads on to starting a new instance.
    if (CLocalSocket::IsListening(socketPath.Value())) {
        auto running = Attach(classId.Value());
        if (running.Ok()) {
            return running;
        }
    }
    return CreateInstance(classId.Value());
}

CAutomationResult<CAutomationObject> CAutomationClient::Attach(const std::string& classId) const {
    try {
        // The call bound limits connecting here, and is then handed to the connection as the bound
        // for its later calls.
        CLocalSocket socket =
            CLocalSocket::Connect(CRunningObjectTable::SocketPath(classId), m_bounds.m_call);
        auto connection =
            std::make_shared<CAutomationConnection>(std::move(socket), m_bounds.m_call);
        // The server enters its published object under kRootObjectId for each new connection, so
        // no request is needed to obtain this first reference.
        return CAutomationObject(std::move(connection), kRootObjectId);
    } catch (const CIpcError& error) {
        return ObjectResult::Failure("no running object of class " + classId + ": " + error.what());
    } catch (const std::runtime_error& error) {
        return ObjectResult::Failure(error.what()); // the runtime folder cannot be used
    }
}
