#pragma once

#include <array>
#include <cstdint>

#include "hotsync/syncmgr/SyncManager.h"

// A record block with its own zero-filled buffer of 10,240 bytes, made for one operation on the
// open database.
class CSyncRecord {
public:
    static constexpr std::uint16_t kBufferSize = 10240;

    explicit CSyncRecord(std::uint8_t dbHandle) {
        m_block.dbHandle = dbHandle;
        m_block.bufferCapacity = kBufferSize;
        m_block.buffer = m_buffer.data();
    }
    CSyncRecord(const CSyncRecord&) = delete;
    CSyncRecord& operator=(const CSyncRecord&) = delete;

    SyncRecordBlock& Block() { return m_block; }

private:
    std::array<std::uint8_t, kBufferSize> m_buffer{};
    SyncRecordBlock m_block;
};
