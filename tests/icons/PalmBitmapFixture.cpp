#include "tests/icons/PalmBitmapFixture.h"

MemberSpec MemberSpec::Plain(std::uint16_t width, std::uint16_t height, std::uint8_t pixelSize) {
    MemberSpec spec;
    spec.width = width;
    spec.height = height;
    spec.pixelSize = pixelSize;
    spec.rowBytes = static_cast<std::uint16_t>((width * pixelSize + 15) / 16 * 2);
    spec.version = pixelSize == 1 ? 0 : 2;
    return spec;
}

std::vector<std::uint8_t> PalmMember(const MemberSpec& spec) {
    std::vector<std::uint8_t> out;
    AppendBigEndian(out, spec.width, 2);
    AppendBigEndian(out, spec.height, 2);
    AppendBigEndian(out, spec.rowBytes, 2);
    AppendBigEndian(out, spec.flags, 2);
    out.push_back(spec.pixelSize);
    out.push_back(spec.version);
    AppendBigEndian(out, spec.nextOffset, 2);
    out.push_back(spec.transparentIndex);
    out.push_back(spec.compressionType);
    AppendBigEndian(out, 0, 2);
    if (spec.data.empty()) {
        out.resize(out.size() + std::size_t{spec.rowBytes} * spec.height, 0);
    } else {
        out.insert(out.end(), spec.data.begin(), spec.data.end());
    }
    return out;
}

std::vector<std::uint8_t> PalmFamily(std::vector<MemberSpec> members) {
    std::vector<std::uint8_t> family;
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::vector<std::uint8_t> bytes = PalmMember(members[i]);
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        if (i + 1 < members.size()) {
            members[i].nextOffset = static_cast<std::uint16_t>(bytes.size() / 4);
            bytes = PalmMember(members[i]);
            bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        }
        family.insert(family.end(), bytes.begin(), bytes.end());
    }
    return family;
}

std::vector<std::uint8_t> IconTempRecord(std::uint32_t creator, std::uint32_t size,
                                         const std::string& name,
                                         const std::vector<std::uint8_t>& icon) {
    std::vector<std::uint8_t> record;
    AppendBigEndian(record, creator, 4);
    AppendBigEndian(record, size, 4);
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    record.insert(record.end(), icon.begin(), icon.end());
    return record;
}
