#pragma once

#include <string>
#include <vector>

// Points the desktop shell's "open" (ORVANE_OPEN_COMMAND) at a script in `folder` that records
// each path it is given, for the object's lifetime.
class CShellOpenRecorder {
public:
    explicit CShellOpenRecorder(const std::string& folder);
    ~CShellOpenRecorder();
    CShellOpenRecorder(const CShellOpenRecorder&) = delete;
    CShellOpenRecorder& operator=(const CShellOpenRecorder&) = delete;

    // The paths opened so far, in order.
    std::vector<std::string> Opened() const;

private:
    std::string m_strLog;
};
