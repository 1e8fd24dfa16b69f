#include "conduit/engine/CSyncProperties.h"

#include <stdexcept>
#include <utility>

CSyncProperties::CSyncProperties(SyncPropertiesFields fields) : m_fields(std::move(fields)) {}

std::optional<CSyncProperties> CSyncProperties::Decode(std::span<const std::uint8_t> record) {
    auto fields = DecodeSyncProperties(record);
    if (!fields) {
        return std::nullopt;
    }
    return CSyncProperties(std::move(*fields));
}

CSyncProperties CSyncProperties::Make(std::int32_t action, const std::string& folder,
                                      std::uint32_t creator, std::uint16_t card,
                                      std::uint32_t type) {
    return CSyncProperties({action, folder, creator, card, type});
}

SyncPropertiesBytes CSyncProperties::Bytes() const {
    const auto record = EncodeSyncProperties(m_fields);
    if (!record) {
        throw std::length_error("the user data folder does not fit the sync properties");
    }
    return *record;
}
