#pragma once

#include <array>
#include <cstdint>
#include <string>

// The conduit's copy of the sync properties record the HotSync Manager passes to OpenConduit
// (little-endian, 1,198 bytes). The conduit reads the fields below and changes only the action.
//
//      0  4    sync action
//      4  256  user data folder, NUL-terminated, ending in a separator
//    908  4    creator id assigned to the conduit
//    912  2    card number
//    914  4    database type
class CSyncProperties {
public:
    static constexpr std::size_t kRecordSize = 1198;
    static constexpr std::size_t kFolderOffset = 4;
    static constexpr std::size_t kFolderSize = 256;
    static constexpr std::size_t kCreatorOffset = 908;
    static constexpr std::size_t kCardOffset = 912;
    static constexpr std::size_t kTypeOffset = 914;

    // A record of zeros: action 0, empty folder.
    CSyncProperties() = default;
    // Copies the record the HotSync Manager passed.
    explicit CSyncProperties(const void* record);
    // Properties made up by the conduit itself and by tests.
    static CSyncProperties Make(std::int32_t action, const std::string& folder,
                                std::uint32_t creator = 0, std::uint16_t card = 0,
                                std::uint32_t type = 0);

    std::int32_t Action() const;
    void SetAction(std::int32_t action);
    // The user data folder; a field without its NUL ends at its 256th byte.
    std::string Folder() const;
    std::uint32_t Creator() const;
    std::uint16_t Card() const;
    std::uint32_t Type() const;

    const std::array<std::uint8_t, kRecordSize>& Bytes() const { return m_bytes; }

    // Not part of the record: set by the sync job when the last HotSync did not finish, so
    // that the stages compare every record with the desktop, not only the marked ones.
    bool CompareAll() const { return m_bCompareAll; }
    void SetCompareAll(bool compareAll) { m_bCompareAll = compareAll; }

private:
    std::array<std::uint8_t, kRecordSize> m_bytes{};
    bool m_bCompareAll = false;
};
