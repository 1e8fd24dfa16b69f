#include "conduit/engine/CSyncProperties.h"

#include <algorithm>
#include <cstring>

#include "palm/LittleEndian.h"

CSyncProperties::CSyncProperties(const void* record) {
    std::memcpy(m_bytes.data(), record, kRecordSize);
}

CSyncProperties CSyncProperties::Make(std::int32_t action, const std::string& folder,
                                      std::uint32_t creator, std::uint16_t card,
                                      std::uint32_t type) {
    CSyncProperties properties;
    properties.SetAction(action);
    const std::size_t length = std::min(folder.size(), kFolderSize - 1);
    std::memcpy(properties.m_bytes.data() + kFolderOffset, folder.data(), length);
    StoreLe32(properties.m_bytes.data() + kCreatorOffset, creator);
    properties.m_bytes[kCardOffset] = static_cast<std::uint8_t>(card);
    properties.m_bytes[kCardOffset + 1] = static_cast<std::uint8_t>(card >> 8);
    StoreLe32(properties.m_bytes.data() + kTypeOffset, type);
    return properties;
}

std::int32_t CSyncProperties::Action() const {
    return static_cast<std::int32_t>(LoadLe32(m_bytes.data()));
}

void CSyncProperties::SetAction(std::int32_t action) {
    StoreLe32(m_bytes.data(), static_cast<std::uint32_t>(action));
}

std::string CSyncProperties::Folder() const {
    const auto* start = reinterpret_cast<const char*>(m_bytes.data() + kFolderOffset);
    return {start, strnlen(start, kFolderSize)};
}

std::uint32_t CSyncProperties::Creator() const {
    return LoadLe32(m_bytes.data() + kCreatorOffset);
}

std::uint16_t CSyncProperties::Card() const {
    return LoadLe16(m_bytes.data() + kCardOffset);
}

std::uint32_t CSyncProperties::Type() const {
    return LoadLe32(m_bytes.data() + kTypeOffset);
}
