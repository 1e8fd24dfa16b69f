#pragma once

#include <functional>
#include <memory>

class CWindowRegistration;

// The main window's entry in the platform's window list, under its title: a HotSync finds it
// there and sends the close message. The close handler runs on the GUI thread, in the
// program's own event loop: a dialog or menu that is open then is cancelled first, and the
// handler runs once its loop has ended. The sender waits until the handler has returned, so the
// handler must have saved everything by then.
class CFrameWindowListing {
public:
    static constexpr const char* kClassName = "OVDesktopMainFrame";

    // Without a usable runtime folder the window is not listed; the reason goes to standard
    // error and the program goes on.
    explicit CFrameWindowListing(std::function<void()> onClose);
    ~CFrameWindowListing();
    CFrameWindowListing(const CFrameWindowListing&) = delete;
    CFrameWindowListing& operator=(const CFrameWindowListing&) = delete;

    bool IsListed() const { return m_registration != nullptr; }

private:
    std::unique_ptr<CWindowRegistration> m_registration;
};
