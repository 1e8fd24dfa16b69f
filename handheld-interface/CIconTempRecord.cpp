#include "handheld-interface/CIconTempRecord.h"

#include "palm/BigEndian.h"

std::vector<std::uint8_t> CIconTempRecord::Pack() const {
    CBigEndianWriter out;
    out.WriteDword(m_dwCreator);
    out.WriteDword(m_dwIconSize);
    out.WriteText(m_strIconName);
    out.WriteBytes(m_bitmapFamily);
    return out.Take();
}

CIconTempRecord CIconTempRecord::Unpack(std::span<const std::uint8_t> data,
                                        const std::string& source) {
    CBigEndianReader in(data, source);
    CIconTempRecord record;
    record.m_dwCreator = in.ReadDword();
    record.m_dwIconSize = in.ReadDword();
    record.m_strIconName = in.ReadText();
    record.m_bitmapFamily = in.ReadBytes(in.Remaining());
    return record;
}
