#include "tests/conduit/IconRecords.h"

#include "tests/conduit/BeRecordBuilder.h"

namespace {

// The 16-byte member header: no flags, no next member, transparent index and compression 0.
CBeRecordBuilder MemberHeader(std::uint16_t width, std::uint16_t height, std::uint16_t rowBytes,
                              std::uint8_t pixelSize) {
    CBeRecordBuilder member;
    member.U16(width).U16(height).U16(rowBytes).U16(0).U8(pixelSize).U8(1).U16(0);
    member.U8(0).U8(0).U16(0);
    return member;
}

} // namespace

std::vector<std::uint8_t> OneBitIconFamily(std::uint16_t side) {
    const auto rowBytes = static_cast<std::uint16_t>((side + 15) / 16 * 2);
    CBeRecordBuilder member = MemberHeader(side, side, rowBytes, 1);
    for (int row = 0; row < side; ++row) {
        for (int byte = 0; byte < rowBytes; ++byte) {
            member.U8(row == 0 && byte == 0 ? 0x80 : 0x00);
        }
    }
    return member.Bytes();
}

std::vector<std::uint8_t> DirectColourIconFamily() {
    CBeRecordBuilder member = MemberHeader(16, 16, 32, 16);
    member.Padded("", 32 * 16);
    return member.Bytes();
}

std::vector<std::uint8_t> IconTempRecord(std::uint32_t creator, bool large, const std::string& name,
                                         const std::vector<std::uint8_t>& family) {
    CBeRecordBuilder record;
    record.U32(creator).U32(large ? 1 : 0).Text(name);
    for (const std::uint8_t byte : family) {
        record.U8(byte);
    }
    return record.Bytes();
}

std::vector<std::vector<std::uint8_t>> ApplicationIconRecords(std::uint32_t creator,
                                                              const std::string& name) {
    return {IconTempRecord(creator, true, name, OneBitIconFamily(32)),
            IconTempRecord(creator, false, name, OneBitIconFamily(16))};
}
