#include "hotsync/syncmgr/ConduitInterface.h"

#include <algorithm>

#include "palm/LittleEndian.h"

template <typename Value>
Value NumberField<Value>::Read(std::span<const std::uint8_t> record) const {
    const std::uint8_t* field = record.subspan(offset, sizeof(Value)).data();
    if constexpr (sizeof(Value) == 2) {
        return static_cast<Value>(LoadLe16(field));
    } else {
        return static_cast<Value>(LoadLe32(field));
    }
}

template <typename Value>
void NumberField<Value>::Write(std::span<std::uint8_t> record, Value value) const {
    std::uint8_t* field = record.subspan(offset, sizeof(Value)).data();
    if constexpr (sizeof(Value) == 2) {
        StoreLe16(field, static_cast<std::uint16_t>(value));
    } else {
        StoreLe32(field, static_cast<std::uint32_t>(value));
    }
}

template struct NumberField<std::uint16_t>;
template struct NumberField<std::uint32_t>;
template struct NumberField<std::int32_t>;

std::string TextField::Read(std::span<const std::uint8_t> record) const {
    const auto field = record.subspan(offset, size);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {field.begin(), end};
}

bool TextField::Write(std::span<std::uint8_t> record, std::string_view text) const {
    if (text.size() >= size) {
        return false;
    }
    const auto field = record.subspan(offset, size);
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), field.begin());
    return true;
}

std::optional<SyncPropertiesBytes> EncodeSyncProperties(const SyncPropertiesFields& fields) {
    using namespace SyncPropertiesLayout;
    SyncPropertiesBytes record{};
    if (!kFolder.Write(record, fields.folder)) {
        return std::nullopt;
    }
    kAction.Write(record, fields.action);
    kCreator.Write(record, fields.creator);
    kCard.Write(record, fields.card);
    kType.Write(record, fields.type);
    return record;
}

std::optional<SyncPropertiesFields> DecodeSyncProperties(std::span<const std::uint8_t> record) {
    using namespace SyncPropertiesLayout;
    if (record.size() < kSize) {
        return std::nullopt;
    }
    return SyncPropertiesFields{kAction.Read(record), kFolder.Read(record), kCreator.Read(record),
                                kCard.Read(record), kType.Read(record)};
}

bool EncodeConfigRecord(const ConfigRecordFields& fields,
                        std::span<std::uint8_t, ConfigRecordLayout::kSize> record) {
    using namespace ConfigRecordLayout;
    std::array<std::uint8_t, kSize> bytes{};
    if (!kUserName.Write(bytes, fields.userName) || !kUserFolder.Write(bytes, fields.userFolder)) {
        return false;
    }
    kVersion.Write(bytes, fields.version);
    kDeclaredSize.Write(bytes, kSize);
    kCreator.Write(bytes, fields.creator);
    kUserId.Write(bytes, fields.userId);
    kPermanentAction.Write(bytes, fields.permanentAction);
    kTemporaryAction.Write(bytes, fields.temporaryAction);
    kNewAction.Write(bytes, fields.newAction);
    kPreferenceKind.Write(bytes, fields.preferenceKind);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return true;
}

std::optional<ConfigRecordFields> DecodeConfigRecord(std::span<const std::uint8_t> record) {
    using namespace ConfigRecordLayout;
    if (record.size() < kSize) {
        return std::nullopt;
    }
    return ConfigRecordFields{
        kVersion.Read(record),         kCreator.Read(record),    kUserId.Read(record),
        kUserName.Read(record),        kUserFolder.Read(record), kPermanentAction.Read(record),
        kTemporaryAction.Read(record), kNewAction.Read(record),  kPreferenceKind.Read(record)};
}
