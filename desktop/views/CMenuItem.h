#pragma once

#include <string>

// One item of a context menu as the views build it; a separator has id 0.
struct CMenuItem {
    int m_nId = 0;
    std::string m_strText;
    bool m_bEnabled = true;

    bool IsSeparator() const { return m_nId == 0; }
    bool operator==(const CMenuItem&) const = default;
};
