#include "handheld/device/CBitmapFamilyBuilder.h"

#include "handheld/device/ScanLineCodec.h"
#include "palm/BigEndian.h"

std::uint16_t CBitmapMember::RowBytes() const {
    const unsigned bits = unsigned{m_wWidth} * m_bPixelSize;
    return static_cast<std::uint16_t>((bits + 15) / 16 * 2);
}

void CBitmapFamilyBuilder::Add(CBitmapMember member) {
    m_members.push_back(std::move(member));
}

std::vector<std::uint8_t> CBitmapFamilyBuilder::BuildMember(const CBitmapMember& member,
                                                            bool last) const {
    std::vector<std::uint8_t> pixels = member.m_pixels;
    pixels.resize(std::size_t{member.RowBytes()} * member.m_wHeight, 0);
    std::vector<std::uint8_t> data;
    if (member.m_bCompressed) {
        const std::vector<std::uint8_t> packed =
            ScanLineCompress(pixels, member.RowBytes(), member.m_wHeight);
        CBigEndianWriter sized;
        sized.WriteWord(static_cast<std::uint16_t>(packed.size() + 2));
        sized.WriteBytes(packed);
        data = sized.Take();
    } else {
        data = std::move(pixels);
    }
    const std::size_t total = (kHeaderSize + data.size() + 3) / 4 * 4;

    std::uint16_t flags = 0;
    flags |= member.m_bCompressed ? kFlagCompressed : 0;
    flags |= member.m_bTransparent ? kFlagTransparent : 0;
    CBigEndianWriter out;
    out.WriteWord(member.m_wWidth);
    out.WriteWord(member.m_wHeight);
    out.WriteWord(member.RowBytes());
    out.WriteWord(flags);
    out.WriteByte(member.m_bPixelSize);
    out.WriteByte(member.m_bPixelSize == 1 ? 1 : 2);
    out.WriteWord(last ? 0 : static_cast<std::uint16_t>(total / 4));
    out.WriteByte(member.m_bTransparentIndex);
    out.WriteByte(0); // scan-line compression
    out.WriteWord(0);
    out.WriteBytes(data);
    out.PadTo(total);
    return out.Take();
}

std::vector<std::uint8_t> CBitmapFamilyBuilder::Build() const {
    std::vector<std::uint8_t> family;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const std::vector<std::uint8_t> member =
            BuildMember(m_members[i], i + 1 == m_members.size());
        family.insert(family.end(), member.begin(), member.end());
    }
    return family;
}
