#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The interface between the HotSync Manager and a conduit module: the six functions a conduit
// exports, the records they pass, and the values in those records. The HotSync Manager writes
// the records and a conduit reads them and writes its answers back; both sides go through the
// layouts and codecs below, so they cannot disagree. Every record is little-endian.

// ---------------------------------------------------------------------------------------------
// The entry points. The HotSync Manager finds them by name in the module; every result is 0 for
// success or one of the HotSync Manager's conduit error values. A conduit keeps no state between
// calls and lets no exception out.

extern "C" {

// Progress texts for the HotSync Manager's window; a conduit need not call it.
using ConduitProgressFn = void (*)(const char* text);

// Copies the conduit's name, NUL-terminated, at most capacity bytes with the NUL.
using GetConduitNameFunction = std::int32_t(char* name, std::uint16_t capacity);
// The conduit's version, the major number in the high byte (0x0102 is 1.2).
using GetConduitVersionFunction = std::uint32_t();
// Info type 0 the name (input: the name request), 1 the default action, 2 the class library
// version; outputSize points at the output's capacity in bytes.
using GetConduitInfoFunction = std::int32_t(std::int32_t infoType, const void* input, void* output,
                                            std::uint32_t* outputSize);
// Lets the user choose the sync action on the configuration record (ConfigRecordLayout; cfgSize
// points at its size); the conduit writes the new action and the preference kind into it.
using CfgConduitFunction = std::int32_t(std::int32_t cfgKind, void* cfgRecord,
                                        std::uint32_t* cfgSize);
// The same on the older preference record (PreferenceRecordLayout).
using ConfigureConduitFunction = std::int32_t(void* prefRecord);
// One HotSync on the sync properties record (SyncPropertiesLayout).
using OpenConduitFunction = std::int32_t(ConduitProgressFn progress, void* syncProperties);

// The exports of a conduit module, visible even when the module hides everything else.
#define ORVANE_CONDUIT_EXPORT __attribute__((visibility("default")))
ORVANE_CONDUIT_EXPORT GetConduitNameFunction GetConduitName;
ORVANE_CONDUIT_EXPORT GetConduitVersionFunction GetConduitVersion;
ORVANE_CONDUIT_EXPORT GetConduitInfoFunction GetConduitInfo;
ORVANE_CONDUIT_EXPORT CfgConduitFunction CfgConduit;
ORVANE_CONDUIT_EXPORT ConfigureConduitFunction ConfigureConduit;
ORVANE_CONDUIT_EXPORT OpenConduitFunction OpenConduit;
#undef ORVANE_CONDUIT_EXPORT

} // extern "C"

// An entry point's name together with its type, for the HotSync Manager's look-up.
template <typename Function>
struct ConduitEntry {
    const char* name;
};

inline constexpr ConduitEntry<GetConduitNameFunction> kGetConduitNameEntry{"GetConduitName"};
inline constexpr ConduitEntry<GetConduitVersionFunction> kGetConduitVersionEntry{
    "GetConduitVersion"};
inline constexpr ConduitEntry<GetConduitInfoFunction> kGetConduitInfoEntry{"GetConduitInfo"};
inline constexpr ConduitEntry<CfgConduitFunction> kCfgConduitEntry{"CfgConduit"};
inline constexpr ConduitEntry<ConfigureConduitFunction> kConfigureConduitEntry{"ConfigureConduit"};
inline constexpr ConduitEntry<OpenConduitFunction> kOpenConduitEntry{"OpenConduit"};

// The only configuration kind CfgConduit knows.
inline constexpr std::int32_t kCfgKindDefault = 0;

// The HotSync Manager's conduit error values, which it expects from the entry points exactly.
inline constexpr std::int32_t kCondErrInfoTypeUnknown = 0x1070;
inline constexpr std::int32_t kCondErrNoOutputBuffer = 0x1071;
inline constexpr std::int32_t kCondErrWrongOutputSize = 0x1073;
inline constexpr std::int32_t kCondErrNoInput = 0x1074;
inline constexpr std::int32_t kCondErrBadInput = 0x1075;
inline constexpr std::int32_t kCondErrNameNotLoaded = 0x1076;
inline constexpr std::int32_t kCondErrNoSizePointer = 0x1077;
inline constexpr std::int32_t kCondErrNoCfgSizePointer = 0x1078;
inline constexpr std::int32_t kCondErrCfgKindUnknown = 0x1079;
inline constexpr std::int32_t kCondErrCfgWrongSize = 0x107A;
inline constexpr std::int32_t kCondErrCfgWrongVersion = 0x107B;

// ---------------------------------------------------------------------------------------------
// The values in the records.

// The sync action of a HotSync, in the HotSync Manager's values; a conduit offers no others.
enum SyncAction : std::int32_t {
    kSyncActionSynchronize = 0,
    kSyncActionSlowSync = 1,
    kSyncActionHandheldOverwrites = 2,
    kSyncActionDesktopOverwrites = 3,
    kSyncActionDoNothing = 6,
};

// How the conduit's answer in the configuration record applies the new action; a record the
// conduit did not answer keeps kPreferenceNone.
enum PreferenceKind : std::int32_t {
    kPreferenceNone = 0,
    kPreferencePermanent = 1, // the new default
    kPreferenceTemporary = 2, // the next HotSync only
};

// ---------------------------------------------------------------------------------------------
// The fields of the records: where each lies, and its one reader and writer.

// A 16- or 32-bit number; the codec is instantiated for the three kinds below.
template <typename Value>
struct NumberField {
    std::size_t offset;
    Value Read(std::span<const std::uint8_t> record) const;
    void Write(std::span<std::uint8_t> record, Value value) const;
};

using U16Field = NumberField<std::uint16_t>;
using U32Field = NumberField<std::uint32_t>;
using I32Field = NumberField<std::int32_t>;

// NUL-terminated text in a field of `size` bytes.
struct TextField {
    std::size_t offset;
    std::size_t size;
    // A field without its NUL ends at its last byte.
    std::string Read(std::span<const std::uint8_t> record) const;
    // Writes the text and NULs to the end of the field; false, writing nothing, when the text
    // and its NUL do not fit.
    bool Write(std::span<std::uint8_t> record, std::string_view text) const;
};

// The sync properties record OpenConduit receives (1,198 bytes); the bytes not listed are 0.
namespace SyncPropertiesLayout {
inline constexpr std::size_t kSize = 1198;
inline constexpr I32Field kAction{0};
// The user data folder: the HotSync user's folder followed by the conduit's own folder, ending
// in a separator.
inline constexpr TextField kFolder{4, 256};
inline constexpr U32Field kCreator{908}; // the creator id assigned to the conduit
inline constexpr U16Field kCard{912};
inline constexpr U32Field kType{914}; // the database type
} // namespace SyncPropertiesLayout

// The configuration record CfgConduit receives (352 bytes).
namespace ConfigRecordLayout {
inline constexpr std::size_t kSize = 352;
inline constexpr std::uint32_t kCurrentVersion = 1;
inline constexpr U32Field kVersion{0};
inline constexpr U32Field kDeclaredSize{4}; // not examined: the size comes separately
inline constexpr U32Field kCreator{8};
inline constexpr U32Field kUserId{12};
inline constexpr TextField kUserName{16, 64};
// The HotSync user's folder, without the conduit's folder.
inline constexpr TextField kUserFolder{80, 256};
inline constexpr I32Field kPermanentAction{336};
inline constexpr I32Field kTemporaryAction{340}; // in force for the next HotSync
inline constexpr I32Field kNewAction{344};       // the conduit's answer
inline constexpr I32Field kPreferenceKind{348};  // the conduit's answer
} // namespace ConfigRecordLayout

// The preference record of ConfigureConduit, passed by older HotSync Managers; a conduit reads
// and writes only these two fields.
namespace PreferenceRecordLayout {
inline constexpr I32Field kPreferenceKind{516};
inline constexpr I32Field kAction{520};
inline constexpr std::size_t kUsedSize = 524; // the end of the last field a conduit touches
} // namespace PreferenceRecordLayout

// ---------------------------------------------------------------------------------------------
// Whole records.

// The fields of a sync properties record.
struct SyncPropertiesFields {
    std::int32_t action = kSyncActionSynchronize;
    std::string folder{};
    std::uint32_t creator = 0;
    std::uint16_t card = 0;
    std::uint32_t type = 0;

    bool operator==(const SyncPropertiesFields&) const = default;
};

using SyncPropertiesBytes = std::array<std::uint8_t, SyncPropertiesLayout::kSize>;

// The record the HotSync Manager hands OpenConduit; none when the folder does not fit its field.
std::optional<SyncPropertiesBytes> EncodeSyncProperties(const SyncPropertiesFields& fields);
// None when the record is shorter than SyncPropertiesLayout::kSize.
std::optional<SyncPropertiesFields> DecodeSyncProperties(std::span<const std::uint8_t> record);

// The fields of a configuration record.
struct ConfigRecordFields {
    std::uint32_t version = ConfigRecordLayout::kCurrentVersion;
    std::uint32_t creator = 0;
    std::uint32_t userId = 0;
    std::string userName{};
    std::string userFolder{};
    std::int32_t permanentAction = kSyncActionSynchronize;
    std::int32_t temporaryAction = kSyncActionSynchronize;
    std::int32_t newAction = kSyncActionSynchronize;
    std::int32_t preferenceKind = kPreferenceNone;

    bool operator==(const ConfigRecordFields&) const = default;
};

// Writes a whole record, its declared size 352 and every byte not listed 0; false, writing
// nothing, when the user name or folder does not fit its field.
bool EncodeConfigRecord(const ConfigRecordFields& fields,
                        std::span<std::uint8_t, ConfigRecordLayout::kSize> record);
// None when the record is shorter than ConfigRecordLayout::kSize.
std::optional<ConfigRecordFields> DecodeConfigRecord(std::span<const std::uint8_t> record);
