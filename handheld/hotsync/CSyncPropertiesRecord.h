#pragma once

#include <array>
#include <cstdint>
#include <string>

// The sync properties record the HotSync Manager hands a conduit's OpenConduit (1,198 bytes,
// little-endian); every byte not listed is 0:
//      0  4    sync action
//      4  256  the conduit's user data folder, NUL-terminated, ending in '/'
//    908  4    creator id assigned to the conduit
//    912  2    card number
//    914  4    database type
class CSyncPropertiesRecord {
public:
    static constexpr std::size_t kSize = 1198;

    // Throws CHotSyncFailure when the folder does not fit its field.
    CSyncPropertiesRecord(std::int32_t action, const std::string& dataFolder, std::uint32_t creator,
                          std::uint16_t card, std::uint32_t type);

    std::uint8_t* Data() { return m_bytes.data(); }
    const std::array<std::uint8_t, kSize>& Bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};
