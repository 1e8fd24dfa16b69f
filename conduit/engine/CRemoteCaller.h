#pragma once

#include <cstdint>
#include <span>

#include "conduit/engine/ISyncManager.h"
#include "handheld-interface/OrvaneApp.h"

// The handheld application 'OVRQ' as the conduit reaches it: requests by action code
// (AppAction, handheld-interface/OrvaneApp.h) with a parameter block that goes to the
// application byte for byte. No result block is read: what the handheld could not do shows in
// its next rescan. Only a card install looks at the call's own result, to stop sending a file
// whose chunk was refused.
class CRemoteCaller {
public:
    explicit CRemoteCaller(ISyncManager& manager);

    // The Sync Manager's result of the call: 0 when the application carried it out,
    // kSyncErrDevice when the handheld could not be written.
    SyncResult Call(std::uint16_t actionCode, std::span<const std::uint8_t> params = {});
    // Whether some call could not write the handheld.
    bool WriteFailed() const { return m_bWriteFailed; }

private:
    ISyncManager& m_manager;
    SyncRemoteCallBlock m_block; // reused for every request
    bool m_bWriteFailed = false;
};
