#include "tests/catalog/FolderDatBytes.h"

#include <stdexcept>

#include "tests/support/ByteBuilder.h"

namespace {

// The builder's one-byte length prefix holds names below 255 bytes only.
const std::string& ShortName(const std::string& text) {
    if (text.size() >= 255) {
        throw std::invalid_argument("fixture names must be shorter than 255 bytes");
    }
    return text;
}

} // namespace

CFolderNode MakeNode(std::uint32_t id, std::uint32_t parentId, std::uint32_t prevId,
                     std::uint32_t nextId, std::uint16_t depth, const std::string& name) {
    CFolderNode node;
    node.m_dwFolderId = id;
    node.m_dwParentId = parentId;
    node.m_dwPrevId = prevId;
    node.m_dwNextId = nextId;
    node.m_wDepth = depth;
    node.m_strName = name;
    return node;
}

std::vector<std::uint8_t> HandWrittenFolderDat(const std::vector<CFolderNode>& nodes,
                                               std::optional<std::uint32_t> count) {
    CByteBuilder bytes;
    bytes.Str("folder.dat").U32(1).U32(count.value_or(static_cast<std::uint32_t>(nodes.size())));
    for (const CFolderNode& node : nodes) {
        bytes.U32(node.m_dwDeviceId)
            .U32(node.m_dwState)
            .U32(node.m_dwFolderId)
            .U32(node.m_dwParentId)
            .U32(node.m_dwNextId)
            .U32(node.m_dwPrevId)
            .U16(node.m_wDepth)
            .U8(node.m_bAux)
            .U8(node.m_bHasChildren)
            .Str(ShortName(node.m_strName));
    }
    return bytes.Bytes();
}
