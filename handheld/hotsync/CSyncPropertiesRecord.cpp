#include "handheld/hotsync/CSyncPropertiesRecord.h"

#include "handheld/hotsync/CHotSyncFailure.h"
#include "handheld/hotsync/LittleEndian.h"

CSyncPropertiesRecord::CSyncPropertiesRecord(std::int32_t action, const std::string& dataFolder,
                                             std::uint32_t creator, std::uint16_t card,
                                             std::uint32_t type) {
    PutLe32(m_bytes, 0, static_cast<std::uint32_t>(action));
    if (!PutText(m_bytes, 4, 256, dataFolder)) {
        throw CHotSyncFailure("the user data folder " + dataFolder +
                              " is too long for a conduit (255 bytes at most)");
    }
    PutLe32(m_bytes, 908, creator);
    PutLe16(m_bytes, 912, card);
    PutLe32(m_bytes, 914, type);
}
