#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Lets dialogs show for the object's lifetime: ORVANE_NONINTERACTIVE=1, which the tests run
// with, would cancel them unseen. The variable is put back as it was.
class CInteractiveScope {
public:
    CInteractiveScope() {
        if (const char* value = std::getenv(kVariable)) {
            m_previous = value;
        }
        unsetenv(kVariable);
    }
    ~CInteractiveScope() {
        if (m_previous) {
            setenv(kVariable, m_previous->c_str(), 1);
        }
    }
    CInteractiveScope(const CInteractiveScope&) = delete;
    CInteractiveScope& operator=(const CInteractiveScope&) = delete;

private:
    static constexpr const char* kVariable = "ORVANE_NONINTERACTIVE";
    std::optional<std::string> m_previous;
};
