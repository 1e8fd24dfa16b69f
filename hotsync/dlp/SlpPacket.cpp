/*
 * Builds and checks SLP packets around an opaque body. Encode appends the fields to one writer, so
 * each check value covers what was written before it, and Read takes the same fields back from a
 * stream in three steps: header, body, CRC. Both directions share the header checksum and
 * SlpCrc16.
 */
#include "hotsync/dlp/SlpPacket.h"

#include <numeric>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CStreamReader.h"
#include "palm/BigEndian.h"

namespace {

constexpr std::uint8_t kSignature[] = {0xbe, 0xef, 0xed};

// Sums the first nine bytes modulo 256, so the span must hold at least nine. Encode calls it with
// exactly nine written, Read with all ten, of which the last is the checksum to compare.
std::uint8_t HeaderChecksum(std::span<const std::uint8_t> header) {
    return static_cast<std::uint8_t>(std::accumulate(header.begin(), header.begin() + 9, 0u) &
                                     0xff);
}

} // namespace

std::uint16_t SlpCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        // Bits go in from the top: the single byte 0x01 gives 0x0100, seven shifts make it 0x8000,
        // and the eighth drops the top bit and leaves 0x1021.
        crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    return crc;
}

std::vector<std::uint8_t> SSlpPacket::Encode() const {
    CBigEndianWriter writer;
    writer.WriteBytes(kSignature);
    writer.WriteByte(m_bDest);
    writer.WriteByte(m_bSource);
    writer.WriteByte(m_bType);
    writer.WriteWord(static_cast<std::uint16_t>(m_body.size()));
    writer.WriteByte(m_bXid);
    writer.WriteByte(HeaderChecksum(writer.Bytes()));
    writer.WriteBytes(m_body);
    writer.WriteWord(SlpCrc16(writer.Bytes()));
    return writer.Take();
}

std::size_t SSlpPacket::SizeFromHeader(std::span<const std::uint8_t> header) {
    // The size field follows three signature bytes, two sockets and the type, hence offset 6. A
    // size of 18 gives 10 + 18 + 2 = 30.
    return kHeaderSize + std::size_t{LoadBe16(&header[6])} + kCrcSize;
}

SSlpPacket SSlpPacket::Read(CStreamReader& reader) {
    std::vector<std::uint8_t> bytes = reader.ReadExact(kHeaderSize);
    if (!std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        throw CDlpProtocolError("SLP packet without its signature BE EF ED");
    }
    // Checked before the size field is used, as that field decides how much is read next.
    if (HeaderChecksum(bytes) != bytes[9]) {
        throw CDlpProtocolError("SLP header checksum is wrong");
    }
    CBigEndianReader header(bytes, "SLP header");
    header.Skip(3);
    SSlpPacket packet;
    packet.m_bDest = header.ReadByte();
    packet.m_bSource = header.ReadByte();
    packet.m_bType = header.ReadByte();
    const std::uint16_t size = header.ReadWord();
    packet.m_bXid = header.ReadByte();
    packet.m_body = reader.ReadExact(size);
    const std::vector<std::uint8_t> crc = reader.ReadExact(kCrcSize);
    bytes.insert(bytes.end(), packet.m_body.begin(), packet.m_body.end());
    if (SlpCrc16(bytes) != LoadBe16(crc.data())) {
        throw CDlpProtocolError("SLP packet CRC is wrong (transaction " +
                                std::to_string(packet.m_bXid) + ")");
    }
    return packet;
}
