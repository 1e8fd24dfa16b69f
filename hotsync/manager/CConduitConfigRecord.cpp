/*
 * Packs a conduit's settings into the fixed-size byte record that CfgConduit works on, and reads
 * the answers back out of the same bytes. The getters decode the buffer on each call, so they show
 * the conduit's answer only after it has been handed Data() and has returned.
 */
#include "hotsync/manager/CConduitConfigRecord.h"

#include "hotsync/manager/CHotSyncFailure.h"

CConduitConfigRecord::CConduitConfigRecord(std::uint32_t creator, std::uint32_t userId,
                                           const std::string& userName,
                                           const std::string& userFolder,
                                           std::int32_t permanentAction,
                                           std::int32_t temporaryAction) {
    // The new action starts equal to the temporary one, so an untouched record reads back as no
    // change.
    const ConfigRecordFields fields{.creator = creator,
                                    .userId = userId,
                                    .userName = userName,
                                    .userFolder = userFolder,
                                    .permanentAction = permanentAction,
                                    .temporaryAction = temporaryAction,
                                    .newAction = temporaryAction};
    if (!EncodeConfigRecord(fields, m_bytes)) {
        throw CHotSyncFailure("the user name or folder is too long for a conduit");
    }
}

std::int32_t CConduitConfigRecord::NewAction() const {
    return ConfigRecordLayout::kNewAction.Read(m_bytes);
}

std::int32_t CConduitConfigRecord::PreferenceKind() const {
    return ConfigRecordLayout::kPreferenceKind.Read(m_bytes);
}
