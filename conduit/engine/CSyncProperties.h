#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hotsync/syncmgr/ConduitInterface.h"

// The conduit's copy of the sync properties the HotSync Manager passes to OpenConduit, decoded
// once when the HotSync opens the conduit (SyncPropertiesLayout). The conduit changes only the
// action.
class CSyncProperties {
public:
    // Action 0, empty folder.
    CSyncProperties() = default;
    explicit CSyncProperties(SyncPropertiesFields fields);
    // None when the record is shorter than the layout.
    static std::optional<CSyncProperties> Decode(std::span<const std::uint8_t> record);
    // Properties made up by the conduit itself and by tests; the folder fits its field.
    static CSyncProperties Make(std::int32_t action, const std::string& folder,
                                std::uint32_t creator = 0, std::uint16_t card = 0,
                                std::uint32_t type = 0);

    std::int32_t Action() const { return m_fields.action; }
    void SetAction(std::int32_t action) { m_fields.action = action; }
    // The user data folder, ending in a separator.
    const std::string& Folder() const { return m_fields.folder; }
    std::uint32_t Creator() const { return m_fields.creator; }
    std::uint16_t Card() const { return m_fields.card; }
    std::uint32_t Type() const { return m_fields.type; }

    // The properties as the record the HotSync Manager passes, for callers that play its part.
    SyncPropertiesBytes Bytes() const;

    // Not part of the record: set by the sync job when the last HotSync did not finish, so
    // that the stages compare every record with the desktop, not only the marked ones.
    bool CompareAll() const { return m_bCompareAll; }
    void SetCompareAll(bool compareAll) { m_bCompareAll = compareAll; }

private:
    SyncPropertiesFields m_fields;
    bool m_bCompareAll = false;
};
