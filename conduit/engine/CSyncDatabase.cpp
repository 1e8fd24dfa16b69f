#include "conduit/engine/CSyncDatabase.h"

#include <algorithm>
#include <cstring>

#include "hotsync/syncmgr/ConduitInterface.h"

CSyncDatabase::CSyncDatabase(ISyncManager& manager, const CSyncProperties& properties)
    : m_manager(manager), m_properties(properties) {}

CSyncDatabase::~CSyncDatabase() {
    Close();
}

void CSyncDatabase::SetName(std::string name) {
    name.resize(std::min(name.size(), kMaxNameLength));
    m_strName = std::move(name);
}

SyncResult CSyncDatabase::Open() {
    std::uint8_t handle = 0;
    SyncResult result = m_manager.OpenDatabase(m_strName.c_str(), 0, &handle, kOpenMode);
    if (result == kSyncOk) {
        m_handle = handle;
        return kSyncOk;
    }
    if (result == kSyncErrNotFound && m_properties.Action() != kSyncActionHandheldOverwrites) {
        result = Create();
        if (result == kSyncOk) {
            return kSyncOk;
        }
    }
    Close();
    return result;
}

SyncResult CSyncDatabase::Create() {
    SyncCreateDbBlock block;
    block.creator = m_properties.Creator();
    block.flags = 0;
    block.card = m_properties.Card();
    std::memcpy(block.name, m_strName.data(), std::min(m_strName.size(), sizeof block.name - 1));
    block.type = m_properties.Type();
    block.version = 0;
    const SyncResult result = m_manager.CreateDatabase(&block);
    if (result == kSyncOk) {
        m_handle = block.dbHandle;
    }
    return result;
}

bool CSyncDatabase::Close() {
    if (m_handle == 0) {
        return true;
    }
    const bool written = m_manager.CloseDatabase(m_handle) == kSyncOk;
    m_handle = 0;
    m_bWriteFailed = m_bWriteFailed || !written;
    return written;
}
