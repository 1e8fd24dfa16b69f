/*
 * Converts a CMP message to and from its ten big-endian bytes; Encode and Decode must take the
 * fields in the same order.
 */
#include "hotsync/dlp/CmpMessage.h"

#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "palm/BigEndian.h"

std::vector<std::uint8_t> SCmpMessage::Encode() const {
    CBigEndianWriter writer;
    writer.WriteByte(m_bType);
    writer.WriteByte(m_bFlags);
    writer.WriteByte(m_bVersionMajor);
    writer.WriteByte(m_bVersionMinor);
    writer.WriteWord(m_wReserved);
    // A rate of 57600 (0xE100) goes out as 00 00 E1 00.
    writer.WriteDword(m_dwBaudRate);
    return writer.Take();
}

SCmpMessage SCmpMessage::Decode(std::span<const std::uint8_t> bytes) {
    // Checked before reading, so the fields below use up the bytes exactly.
    if (bytes.size() != kSize) {
        throw CDlpProtocolError("CMP message of " + std::to_string(bytes.size()) + " bytes, not " +
                                std::to_string(kSize));
    }
    CBigEndianReader reader(bytes, "CMP message");
    SCmpMessage message;
    message.m_bType = reader.ReadByte();
    message.m_bFlags = reader.ReadByte();
    message.m_bVersionMajor = reader.ReadByte();
    message.m_bVersionMinor = reader.ReadByte();
    message.m_wReserved = reader.ReadWord();
    message.m_dwBaudRate = reader.ReadDword();
    return message;
}
