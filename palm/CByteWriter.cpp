#include "palm/CByteWriter.h"

#include <algorithm>

void CByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void CByteWriter::WriteFixedText(const std::string& text, std::size_t fieldSize) {
    const std::size_t kept = std::min(text.size(), fieldSize);
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    WriteZeros(fieldSize - kept);
}

void CByteWriter::WriteText(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
}

void CByteWriter::WriteZeros(std::size_t count) {
    m_bytes.resize(m_bytes.size() + count, 0);
}

void CByteWriter::PadTo(std::size_t size) {
    if (m_bytes.size() < size) {
        m_bytes.resize(size, 0);
    }
}
