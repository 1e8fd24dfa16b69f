#include "platform/windows/CWindowRegistration.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/CLocalListener.h"
#include "platform/ipc/CWakePipe.h"
#include "platform/windows/CWindowEntry.h"
#include "platform/windows/WindowMessages.h"

namespace {

// How long a connected peer may take to send its message, and the answer to go out. Both are
// small frames; a peer that stalls longer is dropped so that others are served.
constexpr std::chrono::seconds kFrameTimeout{2};

// Unique among the windows of this process, and a new process that gets a dead process's id
// still makes different ids, so cleaning up a dead entry can never hit a live one.
std::string NewWindowId() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    return std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(random());
}

} // namespace

struct CWindowRegistration::State : std::enable_shared_from_this<State> {
    std::string m_strFolder;
    std::mutex m_mutex;
    CWindowEntry m_entry;                              // guarded by m_mutex
    bool m_bAlive = true;                              // guarded by m_mutex
    std::shared_ptr<const CloseHandler> m_handler;     // guarded by m_mutex
    std::shared_ptr<const DataHandler> m_dataHandler;  // guarded by m_mutex; may be empty
    std::shared_ptr<const DeliveryHook> m_dataDeliver; // guarded by m_mutex; may be empty
    DeliveryHook m_deliver;
    std::unique_ptr<CLocalListener> m_listener; // used by the listener thread only
    CWakePipe m_wake;
    std::thread m_thread;

    void Serve() {
        for (;;) {
            pollfd waits[2] = {{m_listener->Fd(), POLLIN, 0}, {m_wake.ReadFd(), POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) {
                continue; // EINTR
            }
            if (waits[1].revents != 0) {
                break;
            }
            if (auto connection = m_listener->Accept()) {
                Take(std::move(*connection));
            }
        }
        m_listener.reset();
    }

    // Reads one message; connections that only test whether the window lives send none.
    void Take(CLocalSocket connection) {
        try {
            const auto frame = connection.ReceiveFrame(kFrameTimeout);
            CFrameReader reader(frame);
            const auto message = static_cast<WindowMessage>(reader.Byte());
            auto sender = std::make_shared<CLocalSocket>(std::move(connection));
            if (message == WindowMessage::Close) {
                reader.ExpectEnd();
                Deliver(sender, false, [](const State& self) {
                    return Answering([handler = self.m_handler] {
                        (*handler)();
                        return std::string();
                    });
                });
            } else if (message == WindowMessage::CopyData) {
                std::string data = reader.String();
                reader.ExpectEnd();
                Deliver(sender, true, [data = std::move(data)](const State& self) {
                    const std::shared_ptr<const DataHandler> handler = self.m_dataHandler;
                    return handler ? Answering([handler, data] { return (*handler)(data); })
                                   : Answering();
                });
            }
        } catch (const CIpcError&) {
            // A peer that went away or sent nothing sensible gets nothing.
        }
    }

    // A handler as a message runs it: what it answers goes back to the sender.
    using Answering = std::function<std::string()>;

    // Runs the handler that `pick` takes from the state (under the lock, when the task runs)
    // and then answers the sender, with the handler's text when `withText`; a window without
    // that handler answers nothing.
    void Deliver(std::shared_ptr<CLocalSocket> sender, bool withText,
                 std::function<Answering(const State&)> pick) {
        auto task = [self = shared_from_this(), sender, withText, pick = std::move(pick)] {
            Answering handler;
            {
                std::lock_guard lock(self->m_mutex);
                if (self->m_bAlive) {
                    handler = pick(*self);
                }
            }
            if (!handler) {
                return;
            }
            std::string text;
            try {
                text = handler();
            } catch (...) {
                // The sender only learns that the window has handled the message.
            }
            try {
                CFrameWriter answer;
                answer.Byte(static_cast<std::uint8_t>(WindowAnswer::Handled));
                if (withText) {
                    answer.String(text);
                }
                sender->SendFrame(answer.Bytes(), kFrameTimeout);
            } catch (const CIpcError&) {
            }
        };
        std::shared_ptr<const DeliveryHook> dataDeliver;
        if (withText) {
            std::lock_guard lock(m_mutex);
            dataDeliver = m_dataDeliver;
        }
        if (dataDeliver) {
            (*dataDeliver)(std::move(task));
        } else if (m_deliver) {
            m_deliver(std::move(task));
        } else {
            task();
        }
    }
};

CWindowRegistration::CWindowRegistration(std::string className, std::string title,
                                         CloseHandler onClose, DeliveryHook deliver)
    : m_state(std::make_shared<State>()) {
    State& state = *m_state;
    state.m_strFolder = CWindowEntry::Folder();
    // A program killed earlier left its windows' files behind; nothing else would take them.
    CWindowEntry::RemoveLeftovers(state.m_strFolder);
    state.m_entry.m_strId = NewWindowId();
    state.m_entry.m_dwProcessId = static_cast<std::uint32_t>(::getpid());
    state.m_entry.m_strClass = std::move(className);
    state.m_entry.m_strTitle = std::move(title);
    state.m_handler = std::make_shared<const CloseHandler>(std::move(onClose));
    state.m_deliver = std::move(deliver);
    // The socket listens before the entry appears: a listed window always takes messages.
    state.m_listener = std::make_unique<CLocalListener>(
        CWindowEntry::SocketPath(state.m_strFolder, state.m_entry.m_strId));
    if (!state.m_entry.Write(state.m_strFolder)) {
        throw std::runtime_error("cannot write the window entry in " + state.m_strFolder);
    }
    state.m_thread = std::thread([self = m_state] { self->Serve(); });
}

CWindowRegistration::~CWindowRegistration() {
    State& state = *m_state;
    {
        std::lock_guard lock(state.m_mutex);
        state.m_bAlive = false;
        ::unlink(CWindowEntry::EntryPath(state.m_strFolder, state.m_entry.m_strId).c_str());
    }
    state.m_wake.Wake();
    // Inside a close handler run on the listener thread, the thread ends by itself and the
    // shared state goes with it.
    JoinOrDetach(state.m_thread);
}

bool CWindowRegistration::SetTitle(std::string title) {
    std::lock_guard lock(m_state->m_mutex);
    CWindowEntry changed = m_state->m_entry;
    changed.m_strTitle = std::move(title);
    if (!m_state->m_bAlive || !changed.Write(m_state->m_strFolder)) {
        return false;
    }
    m_state->m_entry = std::move(changed);
    return true;
}

void CWindowRegistration::SetDataHandler(DataHandler handler, DeliveryHook deliver) {
    std::lock_guard lock(m_state->m_mutex);
    m_state->m_dataHandler =
        handler ? std::make_shared<const DataHandler>(std::move(handler)) : nullptr;
    m_state->m_dataDeliver =
        deliver ? std::make_shared<const DeliveryHook>(std::move(deliver)) : nullptr;
}

CWindowHandle CWindowRegistration::Handle() const {
    std::lock_guard lock(m_state->m_mutex);
    return CWindowHandle{m_state->m_entry.m_strId};
}
