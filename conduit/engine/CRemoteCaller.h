#pragma once

#include <cstdint>
#include <span>

#include "conduit/engine/ISyncManager.h"

// The handheld application 'OVRQ' as the conduit reaches it: requests by action code with a
// parameter block that goes to the application byte for byte. No result block is read: what
// the handheld could not do shows in its next rescan. Only a card install looks at the call's
// own result, to stop sending a file whose chunk was refused.
class CRemoteCaller {
public:
    static constexpr std::uint16_t kFileScan = 60000;
    static constexpr std::uint16_t kFolderInit = 60001;
    static constexpr std::uint16_t kMoveFiles = 60003;
    static constexpr std::uint16_t kUpdateInstalledFiles = 60004;
    static constexpr std::uint16_t kDeleteFiles = 60005;
    static constexpr std::uint16_t kInstallCardFilesVfs = 60006;
    static constexpr std::uint16_t kInstallCardFilesHsFlash = 60007;
    static constexpr std::uint16_t kFetchIcons = 60008;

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
