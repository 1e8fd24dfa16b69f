/*
 * Turns DLP requests and responses into wire bytes and back. Both kinds share one argument writer
 * and one argument reader and differ in their header: a response has the top bit of its command
 * byte set and carries a 16-bit error code between the count and the arguments. Decoding runs
 * inside a wrapper that turns the byte reader's CPalmFileError into CDlpProtocolError, so callers
 * meet one error type for a malformed message.
 */
#include "hotsync/dlp/DlpMessage.h"

#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {

constexpr std::uint8_t kSmallForm = 0x80;
constexpr std::uint8_t kLongForm = 0x40;
// The low six bits carry the id, so it can be at most 0x3f; the two bits above are left for the
// size form.
constexpr std::uint8_t kIdMask = 0x3f;

void WriteArguments(CBigEndianWriter& writer, const std::vector<SDlpArgument>& args) {
    for (const SDlpArgument& arg : args) {
        const std::size_t size = arg.m_data.size();
        const std::uint8_t id = arg.m_bId & kIdMask;
        // 255 bytes still take the one-byte size, 256 are the first to need 16 bits: id 0x20 with
        // 256 bytes starts a0 00 01 00.
        if (size <= 0xff) {
            writer.WriteByte(id);
            writer.WriteByte(static_cast<std::uint8_t>(size));
        } else if (size <= 0xffff) {
            writer.WriteByte(id | kSmallForm);
            writer.WriteByte(0);
            writer.WriteWord(static_cast<std::uint16_t>(size));
        } else {
            writer.WriteByte(id | kLongForm);
            writer.WriteByte(0);
            writer.WriteDword(static_cast<std::uint32_t>(size));
        }
        writer.WriteBytes(arg.m_data);
    }
}

std::vector<SDlpArgument> ReadArguments(CBigEndianReader& reader, std::size_t count) {
    std::vector<SDlpArgument> args;
    for (std::size_t i = 0; i < count; ++i) {
        SDlpArgument arg;
        const std::uint8_t first = reader.ReadByte();
        arg.m_bId = first & kIdMask;
        std::size_t size = 0;
        // The 16-bit form is tested first, so a first byte with both form bits set is read with a
        // 16-bit size.
        if (first & kSmallForm) {
            reader.Skip(1);
            size = reader.ReadWord();
        } else if (first & kLongForm) {
            reader.Skip(1);
            size = reader.ReadDword();
        } else {
            size = reader.ReadByte();
        }
        // Tested before the bytes are read, so that the error can name the argument (counted from
        // 1) and its size.
        if (size > reader.Remaining()) {
            reader.Fail("argument " + std::to_string(i + 1) + " of " + std::to_string(size) +
                        " bytes runs beyond the message");
        }
        arg.m_data = reader.ReadBytes(size);
        args.push_back(std::move(arg));
    }
    if (reader.Remaining() != 0) {
        reader.Fail(std::to_string(reader.Remaining()) + " bytes left after the last argument");
    }
    return args;
}

template <typename Decode>
auto AsProtocolError(Decode decode) {
    try {
        return decode();
    } catch (const CPalmFileError& error) {
        throw CDlpProtocolError(error.what());
    }
}

} // namespace

std::vector<std::uint8_t> SDlpRequest::Encode() const {
    CBigEndianWriter writer;
    writer.WriteByte(m_bCommand);
    writer.WriteByte(static_cast<std::uint8_t>(m_args.size()));
    WriteArguments(writer, m_args);
    return writer.Take();
}

SDlpRequest SDlpRequest::Decode(std::span<const std::uint8_t> message) {
    return AsProtocolError([&] {
        CBigEndianReader reader(message, "DLP request");
        SDlpRequest request;
        request.m_bCommand = reader.ReadByte();
        if (request.m_bCommand & SDlpResponse::kResponseBit) {
            reader.Fail("is a response");
        }
        const std::uint8_t count = reader.ReadByte();
        request.m_args = ReadArguments(reader, count);
        return request;
    });
}

std::vector<std::uint8_t> SDlpResponse::Encode() const {
    CBigEndianWriter writer;
    writer.WriteByte(m_bCommand | kResponseBit);
    writer.WriteByte(static_cast<std::uint8_t>(m_args.size()));
    writer.WriteWord(m_wError);
    WriteArguments(writer, m_args);
    return writer.Take();
}

SDlpResponse SDlpResponse::Decode(std::span<const std::uint8_t> message) {
    return AsProtocolError([&] {
        CBigEndianReader reader(message, "DLP response");
        SDlpResponse response;
        const std::uint8_t command = reader.ReadByte();
        if (!(command & kResponseBit)) {
            reader.Fail("is not a response");
        }
        // Stored without the bit, so the command compares equal to the request's: 0x92 on the wire
        // becomes 0x12, and Encode sets the bit again.
        response.m_bCommand = command & ~kResponseBit;
        const std::uint8_t count = reader.ReadByte();
        response.m_wError = reader.ReadWord();
        response.m_args = ReadArguments(reader, count);
        return response;
    });
}

// With duplicate ids the first argument wins. The pointer leads into m_args and is good only until
// that vector changes.
const SDlpArgument* SDlpResponse::Find(std::uint8_t id) const {
    for (const SDlpArgument& arg : m_args) {
        if (arg.m_bId == id) {
            return &arg;
        }
    }
    return nullptr;
}
