/*
 * Serves a published object from one thread that polls a wake pipe, the listener and the client
 * sockets. Admit gives a new client the root object; Answer reads one frame, Dispatch finds the
 * target in that client's own table and runs the member, and Encode enters a returned object in
 * the table under a new id. The tables belong to the server thread, while the two stop flags are
 * shared under m_mutex. Stop sets its flag and wakes the poll, after which Serve closes everything
 * and signals the waiters.
 */
#include "platform/automation/CAutomationServer.h"

#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <thread>

#include "platform/automation/CRunningObjectTable.h"
#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/CLocalListener.h"
#include "platform/ipc/CLockFile.h"
#include "platform/ipc/CWakePipe.h"

namespace {

// A request frame is small; a client that stalls in the middle of one is dropped after this.
constexpr std::chrono::seconds kFrameTimeout{5};
// Objects one connection may hold at once; a client that never releases cannot exhaust memory.
constexpr std::size_t kMaxObjectsPerClient = 4096;

// Ids have meaning within one client only. Each entry holds a shared_ptr, so an object stays alive
// until its id is released or the client goes; an object handed out twice gets two ids, released
// separately.
struct CClient {
    CLocalSocket m_socket;
    std::map<std::uint32_t, std::shared_ptr<CDispatchObject>> m_objects;
    std::uint32_t m_nextId = kRootObjectId + 1;
};

// Reports a failure to the client and keeps the connection, whereas a CIpcError thrown while
// serving drops the client.
std::vector<std::uint8_t> Failure(const std::string& message) {
    CFrameWriter writer;
    writer.Byte(static_cast<std::uint8_t>(AutomationStatus::Failed)).String(message);
    return writer.Bytes();
}

} // namespace

struct CAutomationServer::State : std::enable_shared_from_this<State> {
    std::shared_ptr<CDispatchObject> m_root;
    std::unique_ptr<CLocalListener> m_listener; // server thread only, after construction
    std::list<CClient> m_clients;               // server thread only
    CWakePipe m_wake;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_stoppedSignal;
    bool m_bStopRequested = false; // guarded by m_mutex
    bool m_bStopped = false;       // guarded by m_mutex

    bool StopRequested() {
        std::lock_guard lock(m_mutex);
        return m_bStopRequested;
    }

    void Serve() {
        while (!StopRequested()) {
            // Rebuilt each round because clients come and go: entry 0 is the wake pipe, 1 the
            // listener, and clients follow from 2 in list order.
            std::vector<pollfd> waits = {{m_wake.ReadFd(), POLLIN, 0},
                                         {m_listener->Fd(), POLLIN, 0}};
            for (const CClient& client : m_clients) {
                waits.push_back({client.m_socket.Fd(), POLLIN, 0});
            }
            // There is no timeout, so a stop request is noticed through the wake pipe. If it comes
            // after the flag was tested but before poll, the pipe is already readable and poll
            // returns at once.
            if (::poll(waits.data(), waits.size(), -1) < 0) {
                continue; // EINTR
            }
            // The entry advances for each client, kept or erased, so the pairs stay aligned: with
            // clients A and B, erasing A still pairs B with entry 3.
            auto wait = waits.begin() + 2;
            for (auto client = m_clients.begin(); client != m_clients.end(); ++wait) {
                client = (wait->revents == 0 || Answer(*client)) ? std::next(client)
                                                                 : m_clients.erase(client);
            }
            // New clients are admitted after the loop above. They have no entry in waits, so
            // admitting them earlier would run that loop past its end.
            if (waits[1].revents != 0) {
                Admit();
            }
        }
        // Sockets are closed before m_bStopped is set, so a true result from WaitUntilStopped
        // means the object has been withdrawn.
        m_clients.clear();
        m_listener.reset();
        std::lock_guard lock(m_mutex);
        m_bStopped = true;
        m_stoppedSignal.notify_all();
    }

    void Admit() {
        if (auto socket = m_listener->Accept()) {
            CClient& client = m_clients.emplace_back();
            client.m_socket = std::move(*socket);
            client.m_objects[kRootObjectId] = m_root;
        }
    }

    // Serves one request; false when the client is gone or spoke out of turn.
    bool Answer(CClient& client) {
        try {
            const auto request = client.m_socket.ReceiveFrame(kFrameTimeout);
            CFrameReader reader(request);
            const auto kind = static_cast<AutomationRequest>(reader.Byte());
            const std::uint32_t objectId = reader.Dword();
            // A release gets no answer, because the client posts it without reading one and would
            // take a reply for that of its next call. An unknown id is ignored.
            if (kind == AutomationRequest::Release) {
                reader.ExpectEnd();
                client.m_objects.erase(objectId);
                return true;
            }
            client.m_socket.SendFrame(Dispatch(client, kind, objectId, reader), kFrameTimeout);
            return true;
        } catch (const CIpcError&) {
            return false;
        }
    }

    std::vector<std::uint8_t> Dispatch(CClient& client, AutomationRequest kind,
                                       std::uint32_t objectId, CFrameReader& reader) {
        if (kind != AutomationRequest::GetIdOfName && kind != AutomationRequest::Invoke) {
            throw CIpcError(CIpcError::Kind::Malformed, "unknown automation request");
        }
        const auto found = client.m_objects.find(objectId);
        if (found == client.m_objects.end()) {
            return Failure("the object has been released");
        }
        // The table entry keeps the object alive during Invoke, since entries are erased on this
        // same thread and never while a member runs.
        const CDispatchObject& object = *found->second;
        if (kind == AutomationRequest::GetIdOfName) {
            const std::string name = reader.String();
            const std::uint32_t languageId = reader.Dword();
            reader.ExpectEnd();
            const auto id = object.GetIdOfName(name, languageId);
            if (!id) {
                return Failure("unknown member name: " + name);
            }
            CFrameWriter writer;
            return writer.Byte(static_cast<std::uint8_t>(AutomationStatus::Ok)).Dword(*id).Bytes();
        }
        const DispId member = reader.Dword();
        const std::uint32_t count = reader.Dword();
        if (count > kMaxInvokeArguments) {
            throw CIpcError(CIpcError::Kind::Malformed, "too many arguments");
        }
        std::vector<std::string> arguments;
        for (std::uint32_t i = 0; i < count; ++i) {
            arguments.push_back(reader.String());
        }
        reader.ExpectEnd();
        // Exceptions from the member become failed answers; one that left the thread function
        // would terminate the process. The arguments are read before this block, so a malformed
        // request still reaches Answer and drops the client.
        try {
            return Encode(client, object.Invoke(member, arguments));
        } catch (const std::exception& error) {
            return Failure(error.what());
        } catch (...) {
            return Failure("the member failed");
        }
    }

    // A result that is neither a bool, a string nor a non-null object is sent as Empty, which
    // includes a null object pointer.
    std::vector<std::uint8_t> Encode(CClient& client, const DispatchResult& result) {
        CFrameWriter writer;
        writer.Byte(static_cast<std::uint8_t>(AutomationStatus::Ok));
        if (const bool* flag = std::get_if<bool>(&result)) {
            writer.Byte(static_cast<std::uint8_t>(AutomationValueKind::Boolean))
                .Byte(*flag ? 1 : 0);
        } else if (const std::string* text = std::get_if<std::string>(&result)) {
            writer.Byte(static_cast<std::uint8_t>(AutomationValueKind::String)).String(*text);
        } else if (const auto* object = std::get_if<std::shared_ptr<CDispatchObject>>(&result);
                   object != nullptr && *object != nullptr) {
            // The root counts too: while a client holds it, 4095 further objects fit and the next
            // is refused. The Ok byte already written is discarded with the writer.
            if (client.m_objects.size() >= kMaxObjectsPerClient) {
                return Failure("too many objects held by one client");
            }
            const std::uint32_t id = client.m_nextId++;
            client.m_objects[id] = *object;
            writer.Byte(static_cast<std::uint8_t>(AutomationValueKind::Object)).Dword(id);
        } else {
            writer.Byte(static_cast<std::uint8_t>(AutomationValueKind::Empty));
        }
        return writer.Bytes();
    }
};

CAutomationServer::CAutomationServer(std::string classId, std::shared_ptr<CDispatchObject> root)
    : m_state(std::make_shared<State>()) {
    if (!CRunningObjectTable::IsValidClassName(classId) || root == nullptr) {
        throw std::runtime_error("cannot publish an object under the class id " + classId);
    }
    m_state->m_root = std::move(root);
    // Two servers starting at once must not both find the name free and replace each other.
    CLockFile publishing(CRunningObjectTable::LockPath(classId));
    publishing.Lock(CLockFile::EMode::Exclusive);
    m_state->m_listener =
        std::make_unique<CLocalListener>(CRunningObjectTable::SocketPath(classId));
    // Started last, because Serve uses m_root and m_listener without a lock. The captured
    // shared_ptr keeps State alive even if this server object is destroyed while a member is
    // running.
    m_state->m_thread = std::thread([self = m_state] { self->Serve(); });
}

CAutomationServer::~CAutomationServer() {
    // Inside a member this runs on the server thread, which cannot join itself; it is then let go
    // and finishes the loop on its own hold of State.
    Stop();
    JoinOrDetach(m_state->m_thread);
}

void CAutomationServer::Stop() {
    {
        std::lock_guard lock(m_state->m_mutex);
        // Set before the wake, since the woken thread tests this flag to decide whether to leave
        // its loop.
        m_state->m_bStopRequested = true;
    }
    m_state->m_wake.Wake();
}

// Does not request a stop itself. Called from a member, it can only time out, because the server
// thread is busy in that member and cannot reach the end of Serve.
bool CAutomationServer::WaitUntilStopped(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_state->m_mutex);
    return m_state->m_stoppedSignal.wait_for(lock, timeout, [this] { return m_state->m_bStopped; });
}
