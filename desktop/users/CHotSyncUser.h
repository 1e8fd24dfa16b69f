#pragma once

#include <cstdint>
#include <string>

// One HotSync user of this PC, as the HotSync user library names it.
class CHotSyncUser {
public:
    std::string m_strName;
    std::uint32_t m_dwUserId = 0;

    bool operator==(const CHotSyncUser&) const = default;
};
