#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A view of the configuration record the HotSync Manager passes to CfgConduit (little-endian,
// 352 bytes). The conduit reads the first fields and writes the new action and the preference
// kind back into the caller's memory.
//
//      0  4    version, must be 1
//      4  4    size (not examined)
//      8  4    creator id of the conduit
//     12  4    HotSync user id
//     16  64   HotSync user name, NUL-terminated
//     80  256  the HotSync user's folder, NUL-terminated, without the conduit's folder
//    336  4    permanent sync action
//    340  4    temporary sync action (in force for the next HotSync)
//    344  4    new sync action (written by the conduit)
//    348  4    preference kind (written by the conduit): 1 permanent, 2 next HotSync only
class CConduitCfgRecord {
public:
    static constexpr std::size_t kSize = 352;
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kUserNameSize = 64;
    static constexpr std::size_t kPathSize = 256;

    static constexpr std::int32_t kPreferencePermanent = 1;
    static constexpr std::int32_t kPreferenceTemporary = 2;

    explicit CConduitCfgRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    std::uint32_t Version() const;
    std::uint32_t Creator() const;
    std::uint32_t UserId() const;
    const std::uint8_t* UserNameField() const { return m_bytes + 16; }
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
    std::int32_t Field(std::size_t offset) const;
    void SetField(std::size_t offset, std::int32_t value);

    std::uint8_t* m_bytes;
};
