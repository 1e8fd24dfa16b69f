#pragma once

#include <string>

// Names one registered top-level window for other processes, like a window handle: the id of
// its entry in the window list. It stays valid text after the window is gone; the calls that
// take it then report that.
struct CWindowHandle {
    std::string m_strId;

    bool operator==(const CWindowHandle&) const = default;
};
