#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Collects fields in memory: what both byte orders share (palm/BigEndian.h and
// palm/LittleEndian.h add the numbers). The bytes are handed on whole afterwards.
class CByteWriter {
public:
    void WriteByte(std::uint8_t value) { m_bytes.push_back(value); }
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // The text cut or NUL-padded to exactly fieldSize bytes.
    void WriteFixedText(const std::string& text, std::size_t fieldSize);
    // The text and a terminating NUL.
    void WriteText(const std::string& text);
    void WriteZeros(std::size_t count);
    // Zero bytes up to the given total size (nothing when already that long).
    void PadTo(std::size_t size);
    void Reserve(std::size_t count) { m_bytes.reserve(count); }

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

protected:
    // Room for count more bytes at the end; the caller fills them.
    std::uint8_t* Append(std::size_t count) {
        m_bytes.resize(m_bytes.size() + count);
        return m_bytes.data() + m_bytes.size() - count;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};
