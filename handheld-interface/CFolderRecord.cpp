#include "handheld-interface/CFolderRecord.h"

#include "palm/BigEndian.h"

std::vector<std::uint8_t> CFolderRecord::Pack() const {
    CBigEndianWriter out;
    out.WriteDword(m_dwFolderId);
    out.WriteDword(m_dwParentId);
    out.WriteDword(m_dwNextId);
    out.WriteDword(m_dwPrevId);
    out.WriteWord(m_wDepth);
    out.WriteByte(m_bAux);
    out.WriteByte(m_bHasChildren);
    out.WriteText(m_strName);
    return out.Take();
}

CFolderRecord CFolderRecord::Unpack(std::span<const std::uint8_t> data, const std::string& source) {
    CBigEndianReader in(data, source);
    CFolderRecord record;
    record.m_dwFolderId = in.ReadDword();
    record.m_dwParentId = in.ReadDword();
    record.m_dwNextId = in.ReadDword();
    record.m_dwPrevId = in.ReadDword();
    record.m_wDepth = in.ReadWord();
    record.m_bAux = in.ReadByte();
    record.m_bHasChildren = in.ReadByte();
    record.m_strName = in.ReadText();
    return record;
}
