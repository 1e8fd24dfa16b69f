#include "conduit/engine/CRecordWriter.h"

#include <algorithm>
#include <cstring>

#include "palm/BigEndian.h"
#include "palm/LineEnds.h"

CRecordWriter::CRecordWriter(SyncRecordBlock& record) : m_record(record) {}

std::uint8_t* CRecordWriter::Reserve(std::size_t count) {
    const std::size_t used = m_record.dataSize;
    if (m_record.buffer == nullptr || used > m_record.bufferCapacity ||
        count > m_record.bufferCapacity - used) {
        m_bOverflow = true;
        return nullptr;
    }
    m_record.dataSize += static_cast<std::uint32_t>(count);
    return m_record.buffer + used;
}

void CRecordWriter::WriteLong(std::uint32_t value) {
    if (std::uint8_t* p = Reserve(4)) {
        StoreBe32(p, value);
    }
}

void CRecordWriter::WriteWord(std::uint32_t value) {
    if (std::uint8_t* p = Reserve(2)) {
        StoreBe16(p, static_cast<std::uint16_t>(value));
    }
}

void CRecordWriter::WriteByte(std::uint8_t value) {
    if (std::uint8_t* p = Reserve(1)) {
        *p = value;
    }
}

void CRecordWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (std::uint8_t* p = Reserve(bytes.size())) {
        std::memcpy(p, bytes.data(), bytes.size());
    }
}

void CRecordWriter::WritePaddedText(const std::string& text, std::size_t width) {
    std::uint8_t* p = Reserve(width);
    if (p == nullptr) {
        return;
    }
    const std::size_t length = std::min(text.size(), width);
    m_bTextCut = m_bTextCut || length < text.size();
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), length);
}

void CRecordWriter::WriteText(const std::string& text) {
    WriteTerminated(ToHandheldLineEnds(text));
}

void CRecordWriter::WriteBytesText(const std::string& text) {
    WriteTerminated(text);
}

void CRecordWriter::WriteTerminated(std::string bytes) {
    const std::size_t room = m_record.bufferCapacity > m_record.dataSize
                                 ? m_record.bufferCapacity - m_record.dataSize
                                 : 0;
    if (room == 0) {
        m_bOverflow = true;
        return;
    }
    if (bytes.size() + 1 > room) {
        bytes.resize(room - 1);
        m_bTextCut = true;
    }
    std::uint8_t* p = Reserve(bytes.size() + 1);
    if (p == nullptr) {
        return;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = 0;
}
