#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/windows/CWindowHandle.h"

// Makes one top-level window of this process known to other processes of the same user: its
// class, its title and a close handler, recorded in the window list of the runtime folder
// (see CWindowEntry) and served on a Unix socket there. Another process finds it through
// CWindowList and sends it the close message; that call returns once the close handler has
// returned, like a synchronous window message.
//
// Threading. The registration owns one listener thread that takes the connections (peers of
// another user are turned away) and reads the messages. What happens to a close message
// depends on the delivery hook:
// - without a hook, the close handler runs on the listener thread;
// - with a hook, the listener thread calls hook(task) and goes on serving; the owner must
//   run task() exactly once on the thread of its choice, typically its event loop (a Qt
//   program posts it to the GUI thread with QMetaObject::invokeMethod(qApp, task,
//   Qt::QueuedConnection)). task() calls the close handler and then answers the sender. A task
//   that is never run leaves the sender waiting only until its own bound runs out; a task
//   run after the registration is gone answers nothing and calls no handler.
// The close handler may destroy the registration; the answer is still sent afterwards. Only
// destroy the registration on the thread that runs the handler, or when no close is under
// way. SetTitle may be called from any thread.
class CWindowRegistration {
public:
    using CloseHandler = std::function<void()>;
    using DeliveryHook = std::function<void(std::function<void()> task)>;
    // Takes the text of a data message (CWindowList::SendData); delivered like a close. What it
    // returns goes back to the sender (a second start learns what became of its file).
    using DataHandler = std::function<std::string(const std::string& data)>;

    // Throws std::runtime_error when the runtime folder or the socket cannot be set up.
    CWindowRegistration(std::string className, std::string title, CloseHandler onClose,
                        DeliveryHook deliver = {});
    ~CWindowRegistration();
    CWindowRegistration(const CWindowRegistration&) = delete;
    CWindowRegistration& operator=(const CWindowRegistration&) = delete;

    // Replaces the title that other processes read. False when the entry cannot be written.
    bool SetTitle(std::string title);
    // Makes the window take data messages; without a handler they are turned away. With a
    // delivery hook of their own they take it instead of the close message's.
    void SetDataHandler(DataHandler handler, DeliveryHook deliver = {});

    CWindowHandle Handle() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
