#include "conduit/engine/CRecordReader.h"

#include <algorithm>
#include <cstring>

#include "palm/BigEndian.h"
#include "palm/LineEnds.h"

std::span<const std::uint8_t> RecordData(const SyncRecordBlock& record) {
    if (record.buffer == nullptr) {
        return {};
    }
    return {record.buffer, std::min<std::size_t>(record.dataSize, record.bufferCapacity)};
}

CRecordReader::CRecordReader(const SyncRecordBlock& record) : m_data(RecordData(record)) {}

const std::uint8_t* CRecordReader::Take(std::size_t count) {
    if (count > m_data.size() - m_pos) {
        m_bShort = true;
        m_pos = m_data.size();
        return nullptr;
    }
    const std::uint8_t* start = m_data.data() + m_pos;
    m_pos += count;
    return start;
}

std::uint32_t CRecordReader::ReadLong() {
    const std::uint8_t* p = Take(4);
    return p == nullptr ? 0 : LoadBe32(p);
}

std::uint16_t CRecordReader::ReadWord() {
    const std::uint8_t* p = Take(2);
    return p == nullptr ? 0 : LoadBe16(p);
}

std::uint8_t CRecordReader::ReadByte() {
    const std::uint8_t* p = Take(1);
    return p == nullptr ? 0 : *p;
}

void CRecordReader::ReadBytes(std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), 0);
    if (const std::uint8_t* p = Take(out.size())) {
        std::memcpy(out.data(), p, out.size());
    }
}

std::string CRecordReader::ReadPaddedText(std::size_t width) {
    const std::uint8_t* p = Take(width);
    if (p == nullptr) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(p);
    return {text, strnlen(text, width)};
}

std::string_view CRecordReader::TakeTerminated() {
    if (m_pos >= m_data.size()) {
        m_bShort = true; // not even the terminating NUL
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(m_data.data() + m_pos);
    const std::size_t length = strnlen(start, m_data.size() - m_pos);
    m_pos = std::min(m_data.size(), m_pos + length + 1);
    return {start, length};
}

std::string CRecordReader::ReadText() {
    bool cut = false;
    std::string text = FromHandheldLineEnds(TakeTerminated(), kTextScratchSize - 1, cut);
    m_bTextCut = m_bTextCut || cut;
    return text;
}

std::string CRecordReader::ReadBytesText() {
    const std::string_view bytes = TakeTerminated();
    const bool cut = bytes.size() > kTextScratchSize - 1;
    m_bTextCut = m_bTextCut || cut;
    return std::string(bytes.substr(0, kTextScratchSize - 1));
}
