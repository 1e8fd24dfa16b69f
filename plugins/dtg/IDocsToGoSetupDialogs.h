#pragma once

#include <functional>
#include <string>

// The two dialogs of installing Documents To Go, as the setup rules ask them.
class IDocsToGoSetupDialogs {
public:
    // Takes a path the user picked; true when it is accepted (the locate dialog then closes).
    using PickCheck = std::function<bool(const std::string& path)>;

    virtual ~IDocsToGoSetupDialogs() = default;

    // Dialog 2001 "DocsToGo Installation - Step 1"; true when the user chose "&Next".
    virtual bool ShowStep1(const std::string& vendorAddress) = 0;
    // Dialog 2000 "Steps for Installing DocsToGo": every "&Locate" shows the open-file dialog in
    // startFolder and hands a picked path to `check`; the dialog stays until a pick is accepted
    // or the user cancels. Returns once it is closed.
    virtual void RunLocate(const std::string& startFolder, const PickCheck& check) = 0;
};
