#include "catalog/Archive.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::size_t kByteLimit = 255;   // lengths below this fit the one-byte prefix
constexpr std::size_t kWordLimit = 65534; // lengths below this fit the 16-bit prefix

} // namespace

CArchiveException::CArchiveException(const std::string& fileName, const std::string& what)
    : std::runtime_error(fileName + ": " + what) {}

CArchiveReader::CArchiveReader(std::span<const std::uint8_t> bytes, std::string fileName)
    : CLittleEndianReader(bytes, std::move(fileName)) {}

void CArchiveReader::Fail(const std::string& what) const {
    Throw(what);
}

void CArchiveReader::FailAtEnd(const char* what) const {
    Throw(std::string("unexpected end of file reading ") + what);
}

void CArchiveReader::Throw(const std::string& what) const {
    throw CArchiveException(SourceName(), what + " at byte " + std::to_string(Position()));
}

std::string CArchiveReader::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

void CArchiveReader::ReadString(std::string& out) {
    std::size_t length = ReadByte();
    if (length == kByteEscape) {
        length = ReadWord();
        if (length == kWordEscape) {
            length = ReadDword();
        }
    }
    // Checked before allocating: a damaged length can never ask for more than the file holds.
    const std::uint8_t* text = Take(length, "a string");
    out.assign(reinterpret_cast<const char*>(text), length);
}

std::uint32_t CArchiveReader::ReadCount(std::size_t smallestItem, const char* noun) {
    const std::uint32_t count = ReadDword();
    if (count > Remaining() / smallestItem) {
        Fail(std::string(noun) + " count " + std::to_string(count) + " exceeds the file's size");
    }
    return count;
}

void CArchiveReader::ReadBytes(std::span<std::uint8_t> out) {
    const std::uint8_t* p = Take(out.size(), "a byte block");
    std::memcpy(out.data(), p, out.size());
}

void CArchiveWriter::WriteString(const std::string& text) {
    const std::size_t length = text.size();
    if (length < kByteLimit) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < kWordLimit) {
        WriteByte(kByteEscape);
        WriteWord(static_cast<std::uint16_t>(length));
    } else {
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("string too long for the archive form");
        }
        WriteByte(kByteEscape);
        WriteWord(kWordEscape);
        WriteDword(static_cast<std::uint32_t>(length));
    }
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::size_t ArchiveStringPrefixSize(std::size_t length) {
    if (length < kByteLimit) {
        return 1;
    }
    return length < kWordLimit ? 3 : 7;
}
