#pragma once

#include <array>
#include <cstdint>
#include <string>

// The configuration record the HotSync Manager hands a conduit's CfgConduit (352 bytes,
// little-endian):
//      0  4    version, 1          4  4    size, 352
//      8  4    creator id          12 4    HotSync user id
//     16  64   user name, NUL-terminated
//     80  256  the user's folder, NUL-terminated, without the conduit's folder
//    336  4    permanent action    340 4   temporary action (in force for the next HotSync)
//    344  4    new action          348 4   preference kind: 1 permanent, 2 temporary
// The new action and the preference kind are the conduit's answer; they start as the action in
// force and 0, so a conduit that writes nothing leaves the settings as they are.
class CConduitConfigRecord {
public:
    static constexpr std::size_t kSize = 352;
    static constexpr std::uint32_t kPermanent = 1;
    static constexpr std::uint32_t kTemporary = 2;

    // Throws CHotSyncFailure when the name or the folder does not fit its field.
    CConduitConfigRecord(std::uint32_t creator, std::uint32_t userId, const std::string& userName,
                         const std::string& userFolder, std::int32_t permanentAction,
                         std::int32_t temporaryAction);

    std::uint8_t* Data() { return m_bytes.data(); }
    std::int32_t NewAction() const;
    std::uint32_t PreferenceKind() const;

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};
