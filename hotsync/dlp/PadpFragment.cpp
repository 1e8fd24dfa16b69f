/*
 * Converts a PADP fragment to and from bytes: type, flags, size, then data. The kLongSize flag
 * tells the reader whether the size takes 16 or 32 bits.
 */
#include "hotsync/dlp/PadpFragment.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

std::vector<std::uint8_t> SPadpFragment::Encode() const {
    CBigEndianWriter writer;
    writer.WriteByte(m_bType);
    // 0xffff still fits the short form, 0x10000 forces the long one. A flag already set is kept
    // even for a small size, so a decoded fragment encodes in the form it came in.
    if (m_dwSize > 0xffff || (m_bFlags & kLongSize) != 0) {
        writer.WriteByte(m_bFlags | kLongSize);
        writer.WriteDword(m_dwSize);
    } else {
        writer.WriteByte(m_bFlags & ~kLongSize);
        writer.WriteWord(static_cast<std::uint16_t>(m_dwSize));
    }
    writer.WriteBytes(m_data);
    return writer.Take();
}

SPadpFragment SPadpFragment::Decode(std::span<const std::uint8_t> body) {
    try {
        CBigEndianReader reader(body, "PADP fragment");
        SPadpFragment fragment;
        fragment.m_bType = reader.ReadByte();
        fragment.m_bFlags = reader.ReadByte();
        fragment.m_dwSize =
            (fragment.m_bFlags & kLongSize) ? reader.ReadDword() : reader.ReadWord();
        fragment.m_data = reader.ReadBytes(reader.Remaining());
        return fragment;
    } catch (const CPalmFileError& error) {
        throw CDlpProtocolError(error.what());
    }
}
