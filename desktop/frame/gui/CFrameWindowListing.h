#pragma once

#include <functional>
#include <memory>

#include "desktop/handover/COpenRequest.h"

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
    // Makes the window take the requests of later starts of the program (SOpenRequest); the
    // handler runs on the GUI thread, also while a dialog is open, and answers at once, so it
    // must only take the request, not act on it. Requests that are not the program's are
    // turned away.
    void SetOpenHandler(std::function<void(SOpenRequest request)> onOpen);

private:
    std::unique_ptr<CWindowRegistration> m_registration;
};
