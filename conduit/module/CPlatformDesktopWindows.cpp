#include "conduit/module/CPlatformDesktopWindows.h"

#include <cstdio>

#include "platform/windows/CWindowList.h"

void CPlatformDesktopWindows::CloseWindowsTitled(const std::string& titlePart) {
    const CWindowList windows;
    for (const CWindowHandle& window : windows.EnumWindows()) {
        const auto title = windows.GetWindowTitle(window);
        if (!title || title->find(titlePart) == std::string::npos) {
            continue;
        }
        if (windows.SendCloseMessage(window) == WindowCloseResult::NoAnswer) {
            std::fprintf(stderr, "orvane: the window \"%s\" did not answer the close message\n",
                         title->c_str());
        }
    }
}
