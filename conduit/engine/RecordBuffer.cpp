#include "conduit/engine/RecordBuffer.h"

#include <algorithm>
#include <cstring>

std::span<const std::uint8_t> RecordData(const SyncRecordBlock& record) {
    if (record.buffer == nullptr) {
        return {};
    }
    return {record.buffer, std::min<std::size_t>(record.dataSize, record.bufferCapacity)};
}

bool FillRecord(std::vector<std::uint8_t> bytes, std::size_t textOffset, SyncRecordBlock& record,
                bool& textCut) {
    const std::size_t capacity = record.buffer == nullptr ? 0 : record.bufferCapacity;
    if (capacity <= textOffset) {
        return false;
    }
    if (bytes.size() > capacity) {
        bytes.resize(capacity);
        bytes.back() = 0;
        textCut = true;
    }
    std::memcpy(record.buffer, bytes.data(), bytes.size());
    record.dataSize = static_cast<std::uint32_t>(bytes.size());
    return true;
}
