#pragma once

#include <chrono>
#include <string>

#include "desktop/handover/COpenRequest.h"

// What became of a request handed to the running copy.
enum class EHandOver {
    Handed,   // the running copy took it: it comes to the front and installs the files
    Busy,     // its window did not answer in time; it takes the request when it is free again
    NoWindow, // no window of the program is listed (another program holds its mutex), or the
              // window went or turned the request away
};

// Hands the request to the window of the given class in the window list. A copy that has
// just started lists its window right after it took the program's mutex, so a window not
// listed yet is looked for again until `findBound` has passed.
EHandOver HandToRunningCopy(const std::string& windowClass, const SOpenRequest& request,
                            std::chrono::milliseconds findBound = std::chrono::seconds(2),
                            std::chrono::milliseconds answerBound = std::chrono::seconds(10));
