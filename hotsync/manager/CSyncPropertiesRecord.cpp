/*
 * Encodes the sync properties into their byte record once, at construction, so an object that
 * exists holds a complete record.
 */
#include "hotsync/manager/CSyncPropertiesRecord.h"

#include "hotsync/manager/CHotSyncFailure.h"

CSyncPropertiesRecord::CSyncPropertiesRecord(const SyncPropertiesFields& fields) {
    const auto record = EncodeSyncProperties(fields);
    if (!record) {
        throw CHotSyncFailure("the user data folder " + fields.folder +
                              " is too long for a conduit (255 bytes at most)");
    }
    m_bytes = *record;
}
