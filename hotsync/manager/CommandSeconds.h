#pragma once

#include <chrono>

// Seconds as the commands take them (--wait 0.5, --timeout 30), as the waits on a connection
// count them.
inline std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}
