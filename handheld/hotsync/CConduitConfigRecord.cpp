#include "handheld/hotsync/CConduitConfigRecord.h"

#include "handheld/hotsync/CHotSyncFailure.h"
#include "handheld/hotsync/LittleEndian.h"

CConduitConfigRecord::CConduitConfigRecord(std::uint32_t creator, std::uint32_t userId,
                                           const std::string& userName,
                                           const std::string& userFolder,
                                           std::int32_t permanentAction,
                                           std::int32_t temporaryAction) {
    PutLe32(m_bytes, 0, 1);
    PutLe32(m_bytes, 4, kSize);
    PutLe32(m_bytes, 8, creator);
    PutLe32(m_bytes, 12, userId);
    if (!PutText(m_bytes, 16, 64, userName) || !PutText(m_bytes, 80, 256, userFolder)) {
        throw CHotSyncFailure("the user name or folder is too long for a conduit");
    }
    PutLe32(m_bytes, 336, static_cast<std::uint32_t>(permanentAction));
    PutLe32(m_bytes, 340, static_cast<std::uint32_t>(temporaryAction));
    PutLe32(m_bytes, 344, static_cast<std::uint32_t>(temporaryAction));
    PutLe32(m_bytes, 348, 0);
}

std::int32_t CConduitConfigRecord::NewAction() const {
    return static_cast<std::int32_t>(GetLe32(m_bytes, 344));
}

std::uint32_t CConduitConfigRecord::PreferenceKind() const {
    return GetLe32(m_bytes, 348);
}
