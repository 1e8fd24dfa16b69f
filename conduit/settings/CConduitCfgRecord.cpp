/*
 * Gives typed access to a configuration record that stays in the caller's memory. Each getter
 * decodes its field from the bytes when called and each setter writes straight through, so a later
 * read sees the new value and nothing has to be flushed. The object does not own the bytes: the
 * buffer must hold the full kSize bytes and outlive it.
 */
#include "conduit/settings/CConduitCfgRecord.h"

using namespace ConfigRecordLayout;

std::uint32_t CConduitCfgRecord::Version() const {
    return kVersion.Read(m_bytes);
}

std::uint32_t CConduitCfgRecord::Creator() const {
    return kCreator.Read(m_bytes);
}

std::uint32_t CConduitCfgRecord::UserId() const {
    return kUserId.Read(m_bytes);
}

// Points into the record itself, so the pointer is good only as long as the caller's buffer.
const std::uint8_t* CConduitCfgRecord::UserNameField() const {
    return m_bytes.data() + kUserName.offset;
}

std::string CConduitCfgRecord::Path() const {
    return kUserFolder.Read(m_bytes);
}

std::int32_t CConduitCfgRecord::PermanentAction() const {
    return kPermanentAction.Read(m_bytes);
}

std::int32_t CConduitCfgRecord::TemporaryAction() const {
    return kTemporaryAction.Read(m_bytes);
}

std::int32_t CConduitCfgRecord::NewAction() const {
    return kNewAction.Read(m_bytes);
}

std::int32_t CConduitCfgRecord::PreferenceKind() const {
    return kPreferenceKind.Read(m_bytes);
}

void CConduitCfgRecord::SetNewAction(std::int32_t action) {
    kNewAction.Write(m_bytes, action);
}

void CConduitCfgRecord::SetPreferenceKind(std::int32_t kind) {
    kPreferenceKind.Write(m_bytes, kind);
}

void CConduitCfgRecord::Fill(std::int32_t action, std::int32_t preferenceKind) {
    const ConfigRecordFields fields{.permanentAction = action,
                                    .temporaryAction = action,
                                    .newAction = action,
                                    .preferenceKind = preferenceKind};
    EncodeConfigRecord(fields, m_bytes); // empty texts always fit
}
