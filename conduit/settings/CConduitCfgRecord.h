#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hotsync/syncmgr/ConduitInterface.h"

// A view of the configuration record the HotSync Manager passes to CfgConduit
// (ConfigRecordLayout). The conduit reads the first fields and writes the new action and the
// preference kind back into the caller's memory.
class CConduitCfgRecord {
public:
    explicit CConduitCfgRecord(std::uint8_t* bytes) : m_bytes(bytes, ConfigRecordLayout::kSize) {}

    std::uint32_t Version() const;
    std::uint32_t Creator() const;
    std::uint32_t UserId() const;
    // The user name field as it is, bytes after its NUL included.
    const std::uint8_t* UserNameField() const;
    // The user's folder; a field without its NUL ends at its last byte.
    std::string Path() const;
    std::int32_t PermanentAction() const;
    std::int32_t TemporaryAction() const;
    std::int32_t NewAction() const;
    std::int32_t PreferenceKind() const;

    void SetNewAction(std::int32_t action);
    void SetPreferenceKind(std::int32_t kind);
    // Fills a fresh record: version 1, size 352, the three actions equal, the given kind.
    void Fill(std::int32_t action, std::int32_t preferenceKind);

private:
    std::span<std::uint8_t, ConfigRecordLayout::kSize> m_bytes;
};
