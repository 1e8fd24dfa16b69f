#include "handheld/syncmgr/CDatabaseSearch.h"

#include <algorithm>
#include <cstring>

void CDatabaseSearch::Start(const CRamStore& ram, std::uint8_t optionFlags, std::uint32_t type,
                            std::uint32_t creator) {
    m_found.clear();
    m_next = 0;
    for (CRamDatabaseInfo& info : ram.List()) {
        const bool inRom = info.IsReadOnly();
        const bool placeWanted = (optionFlags & (inRom ? kSyncFindRom : kSyncFindRam)) != 0;
        if (placeWanted && (type == 0 || info.m_dwType == type) &&
            (creator == 0 || info.m_dwCreator == creator)) {
            m_found.push_back(std::move(info));
        }
    }
}

SyncResult CDatabaseSearch::Next(SyncFoundDb& found) {
    if (m_next >= m_found.size()) {
        return kSyncErrNotFound;
    }
    const CRamDatabaseInfo& info = m_found[m_next++];
    found = SyncFoundDb{};
    std::memcpy(found.name, info.m_strName.data(),
                std::min(info.m_strName.size(), sizeof found.name - 1));
    found.creator = info.m_dwCreator;
    found.type = info.m_dwType;
    found.attributes = info.m_wAttributes;
    found.card = 0;
    return kSyncOk;
}
