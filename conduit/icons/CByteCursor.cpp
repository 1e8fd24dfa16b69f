#include "conduit/icons/CByteCursor.h"

#include "palm/BigEndian.h"

bool CByteCursor::ReadByte(std::uint8_t& value) {
    const auto bytes = Take(1);
    if (!bytes) {
        return false;
    }
    value = (*bytes)[0];
    return true;
}

bool CByteCursor::ReadWord(std::uint16_t& value) {
    const auto bytes = Take(2);
    if (!bytes) {
        return false;
    }
    value = LoadBe16(bytes->data());
    return true;
}

bool CByteCursor::ReadLong(std::uint32_t& value) {
    const auto bytes = Take(4);
    if (!bytes) {
        return false;
    }
    value = LoadBe32(bytes->data());
    return true;
}

bool CByteCursor::Skip(std::size_t count) {
    return Take(count).has_value();
}

std::optional<std::span<const std::uint8_t>> CByteCursor::Take(std::size_t count) {
    if (count > Remaining()) {
        return std::nullopt;
    }
    const auto bytes = m_bytes.subspan(m_position, count);
    m_position += count;
    return bytes;
}
