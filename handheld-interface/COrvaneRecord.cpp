#include "handheld-interface/COrvaneRecord.h"

#include "palm/BigEndian.h"

std::vector<std::uint8_t> COrvaneRecord::Pack() const {
    CBigEndianWriter out;
    out.WriteWord(m_wStorage);
    out.WriteDword(m_dwEntryId);
    out.WriteDword(m_dwFolderId);
    out.WriteDword(m_dwDate);
    out.WriteDword(m_dwSize);
    out.WriteDword(m_dwCreator);
    out.WriteDword(m_dwType);
    out.WriteWord(m_wAttributes);
    out.WriteDword(m_dwAux);
    out.WriteWord(m_wAux);
    out.WriteFixedText(m_strName, kNameSize);
    out.PadTo(kPathOffset);
    out.WriteText(m_strPath);
    return out.Take();
}

COrvaneRecord COrvaneRecord::Unpack(std::span<const std::uint8_t> data, const std::string& source) {
    CBigEndianReader in(data, source);
    COrvaneRecord record;
    record.m_wStorage = in.ReadWord();
    record.m_dwEntryId = in.ReadDword();
    record.m_dwFolderId = in.ReadDword();
    record.m_dwDate = in.ReadDword();
    record.m_dwSize = in.ReadDword();
    record.m_dwCreator = in.ReadDword();
    record.m_dwType = in.ReadDword();
    record.m_wAttributes = in.ReadWord();
    record.m_dwAux = in.ReadDword();
    record.m_wAux = in.ReadWord();
    record.m_strName = in.ReadFixedText(kNameSize);
    in.Seek(kPathOffset);
    record.m_strPath = in.ReadText();
    return record;
}
