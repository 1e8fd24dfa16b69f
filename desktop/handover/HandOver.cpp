/*
 * Polls the window list until the class turns up or the bound passes, then sends the encoded
 * request once and maps the reply to the result. The first look comes before the deadline is
 * tested, so even a zero bound looks once.
 */
#include "desktop/handover/HandOver.h"

#include <optional>
#include <thread>

#include "platform/windows/CWindowList.h"

namespace {

constexpr std::chrono::milliseconds kFindInterval{50};

} // namespace

EHandOver HandToRunningCopy(const std::string& windowClass, const SOpenRequest& request,
                            std::chrono::milliseconds findBound,
                            std::chrono::milliseconds answerBound) {
    const CWindowList windows(answerBound);
    const auto deadline = std::chrono::steady_clock::now() + findBound;
    std::optional<CWindowHandle> window = windows.FindWindowByClass(windowClass);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kFindInterval);
        window = windows.FindWindowByClass(windowClass);
    }
    if (!window) {
        return EHandOver::NoWindow;
    }
    std::string answer;
    switch (windows.SendData(*window, EncodeOpenRequest(request), &answer)) {
    case WindowCloseResult::Closed:
        // Closed means here that the send got through; only the exact answer text counts as taken.
        return answer == kOpenRequestTaken ? EHandOver::Handed : EHandOver::NoWindow;
    case WindowCloseResult::NoAnswer:
        return EHandOver::Busy;
    default:
        return EHandOver::NoWindow;
    }
}
