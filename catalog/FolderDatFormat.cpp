#include "catalog/FolderDatFormat.h"

#include "catalog/Archive.h"

namespace {

CFolderNode ReadRecord(CArchiveReader& reader) {
    CFolderNode node;
    node.m_dwDeviceId = reader.ReadDword();
    node.m_dwState = reader.ReadDword();
    node.m_dwFolderId = reader.ReadDword();
    node.m_dwParentId = reader.ReadDword();
    node.m_dwNextId = reader.ReadDword();
    node.m_dwPrevId = reader.ReadDword();
    node.m_wDepth = reader.ReadWord();
    node.m_bAux = reader.ReadByte();
    node.m_bHasChildren = reader.ReadByte();
    node.m_strName = reader.ReadString();
    return node;
}

void WriteRecord(CArchiveWriter& writer, const CFolderNode& node) {
    writer.WriteDword(node.m_dwDeviceId);
    writer.WriteDword(node.m_dwState);
    writer.WriteDword(node.m_dwFolderId);
    writer.WriteDword(node.m_dwParentId);
    writer.WriteDword(node.m_dwNextId);
    writer.WriteDword(node.m_dwPrevId);
    writer.WriteWord(node.m_wDepth);
    writer.WriteByte(node.m_bAux);
    writer.WriteByte(node.m_bHasChildren);
    writer.WriteString(node.m_strName);
}

} // namespace

CFolderDatContent ReadFolderDat(std::span<const std::uint8_t> bytes, const std::string& fileName) {
    CArchiveReader reader(bytes, fileName);
    CFolderDatContent content;
    content.m_header.m_strSignature = reader.ReadString();
    content.m_header.m_dwVersion = reader.ReadDword();
    content.m_header.m_dwCount = reader.ReadDword();
    // No reserve from the count: it is unchecked, and each record read checks the bytes left.
    for (std::uint32_t i = 0; i < content.m_header.m_dwCount; ++i) {
        content.m_nodes.push_back(ReadRecord(reader));
    }
    return content;
}

std::vector<std::uint8_t> WriteFolderDat(std::span<const CFolderNode* const> nodes) {
    CArchiveWriter writer;
    writer.WriteString(kFolderDatFileName);
    writer.WriteDword(kFolderDatVersion);
    writer.WriteDword(static_cast<std::uint32_t>(nodes.size()));
    for (const CFolderNode* node : nodes) {
        WriteRecord(writer, *node);
    }
    return writer.Bytes();
}
