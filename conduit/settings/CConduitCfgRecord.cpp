#include "conduit/settings/CConduitCfgRecord.h"

#include <cstring>

#include "palm/LittleEndian.h"

std::int32_t CConduitCfgRecord::Field(std::size_t offset) const {
    return static_cast<std::int32_t>(LoadLe32(m_bytes + offset));
}

void CConduitCfgRecord::SetField(std::size_t offset, std::int32_t value) {
    StoreLe32(m_bytes + offset, static_cast<std::uint32_t>(value));
}

std::uint32_t CConduitCfgRecord::Version() const {
    return LoadLe32(m_bytes);
}

std::uint32_t CConduitCfgRecord::Creator() const {
    return LoadLe32(m_bytes + 8);
}

std::uint32_t CConduitCfgRecord::UserId() const {
    return LoadLe32(m_bytes + 12);
}

std::string CConduitCfgRecord::Path() const {
    const auto* path = reinterpret_cast<const char*>(m_bytes + 80);
    return {path, strnlen(path, kPathSize)};
}

std::int32_t CConduitCfgRecord::PermanentAction() const {
    return Field(336);
}

std::int32_t CConduitCfgRecord::TemporaryAction() const {
    return Field(340);
}

std::int32_t CConduitCfgRecord::NewAction() const {
    return Field(344);
}

std::int32_t CConduitCfgRecord::PreferenceKind() const {
    return Field(348);
}

void CConduitCfgRecord::SetNewAction(std::int32_t action) {
    SetField(344, action);
}

void CConduitCfgRecord::SetPreferenceKind(std::int32_t kind) {
    SetField(348, kind);
}

void CConduitCfgRecord::Fill(std::int32_t action, std::int32_t preferenceKind) {
    std::memset(m_bytes, 0, kSize);
    SetField(0, static_cast<std::int32_t>(kVersion));
    SetField(4, static_cast<std::int32_t>(kSize));
    SetField(336, action);
    SetField(340, action);
    SetField(344, action);
    SetField(348, preferenceKind);
}
