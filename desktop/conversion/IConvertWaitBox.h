#pragma once

#include <string>

// The wait box a conversion shows (dialog 147) with the wait cursor. Open returns once the box
// is on the screen and painted, so the user sees it before the plug-in blocks the program.
class IConvertWaitBox {
public:
    virtual ~IConvertWaitBox() = default;

    // fileName: the PC file's name without its folder; converter: the plug-in's module info.
    virtual void Open(const std::string& fileName, const std::string& converter) = 0;
    virtual void Close() = 0;
};
