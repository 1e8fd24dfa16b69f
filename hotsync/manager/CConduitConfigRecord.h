#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hotsync/syncmgr/ConduitInterface.h"

// The configuration record the HotSync Manager hands a conduit's CfgConduit
// (ConfigRecordLayout). The new action and the preference kind are the conduit's answer; they
// start as the action in force and kPreferenceNone, so a conduit that writes nothing leaves the
// settings as they are.
class CConduitConfigRecord {
public:
    // Throws CHotSyncFailure when the name or the folder does not fit its field.
    CConduitConfigRecord(std::uint32_t creator, std::uint32_t userId, const std::string& userName,
                         const std::string& userFolder, std::int32_t permanentAction,
                         std::int32_t temporaryAction);

    std::uint8_t* Data() { return m_bytes.data(); }
    std::int32_t NewAction() const;
    std::int32_t PreferenceKind() const;

private:
    std::array<std::uint8_t, ConfigRecordLayout::kSize> m_bytes{};
};
