#include "platform/windows/CWindowList.h"

#include <algorithm>

#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/CLocalSocket.h"
#include "platform/registry/NameCompare.h"
#include "platform/windows/CWindowEntry.h"
#include "platform/windows/WindowMessages.h"

CWindowList::CWindowList(std::chrono::milliseconds closeBound)
    : m_strFolder(CWindowEntry::Folder()), m_closeBound(closeBound) {}

std::vector<CWindowHandle> CWindowList::EnumWindows() const {
    std::vector<CWindowHandle> windows;
    for (const std::string& id : CWindowEntry::ListIds(m_strFolder)) {
        // A socket nobody listens on is what a window leaves behind when its process ended.
        if (CLocalSocket::IsListening(CWindowEntry::SocketPath(m_strFolder, id))) {
            windows.push_back(CWindowHandle{id});
        } else {
            CWindowEntry::Remove(m_strFolder, id);
        }
    }
    std::sort(windows.begin(), windows.end(),
              [](const CWindowHandle& a, const CWindowHandle& b) { return a.m_strId < b.m_strId; });
    return windows;
}

std::optional<CWindowHandle> CWindowList::FindWindowByClass(const std::string& className) const {
    for (const CWindowHandle& window : EnumWindows()) {
        const auto windowClass = GetWindowClass(window);
        if (windowClass && NamesEqualNoCase(*windowClass, className)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CWindowList::GetWindowTitle(const CWindowHandle& window) const {
    const auto entry = CWindowEntry::Read(m_strFolder, window.m_strId);
    if (!entry) {
        return std::nullopt;
    }
    return entry->m_strTitle.substr(0, kMaxTitleLength);
}

std::optional<std::string> CWindowList::GetWindowClass(const CWindowHandle& window) const {
    const auto entry = CWindowEntry::Read(m_strFolder, window.m_strId);
    if (!entry) {
        return std::nullopt;
    }
    return entry->m_strClass;
}

WindowCloseResult CWindowList::SendCloseMessage(const CWindowHandle& window) const {
    return Send(window, {static_cast<std::uint8_t>(WindowMessage::Close)});
}

WindowCloseResult CWindowList::SendData(const CWindowHandle& window, const std::string& data,
                                        std::string* answer) const {
    CFrameWriter request;
    request.Byte(static_cast<std::uint8_t>(WindowMessage::CopyData)).String(data);
    std::string text;
    const WindowCloseResult result = Send(window, request.Bytes(), &text);
    if (answer != nullptr) {
        *answer = std::move(text);
    }
    return result;
}

WindowCloseResult CWindowList::Send(const CWindowHandle& window,
                                    const std::vector<std::uint8_t>& request,
                                    std::string* answer) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + m_closeBound;
    auto left = [&] {
        return std::max(
            std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    };
    try {
        if (!CWindowEntry::IsWellFormedId(window.m_strId)) {
            return WindowCloseResult::Gone;
        }
        CLocalSocket socket =
            CLocalSocket::Connect(CWindowEntry::SocketPath(m_strFolder, window.m_strId), left());
        socket.SendFrame(request, left());
        const auto frame = socket.ReceiveFrame(left());
        CFrameReader reader(frame);
        if (static_cast<WindowAnswer>(reader.Byte()) != WindowAnswer::Handled) {
            return WindowCloseResult::Gone;
        }
        if (answer != nullptr) {
            *answer = reader.String();
        }
        return WindowCloseResult::Closed;
    } catch (const CIpcError& error) {
        switch (error.GetKind()) {
        case CIpcError::Kind::TimedOut:
            return WindowCloseResult::NoAnswer;
        case CIpcError::Kind::Refused:
            return WindowCloseResult::Refused;
        default:
            return WindowCloseResult::Gone;
        }
    }
}
