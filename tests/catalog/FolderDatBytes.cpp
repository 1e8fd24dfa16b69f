#include "tests/catalog/FolderDatBytes.h"

#include <stdexcept>

namespace {

void PutDword(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value >> 16));
    bytes.push_back(static_cast<std::uint8_t>(value >> 24));
}

void PutShortString(std::vector<std::uint8_t>& bytes, const std::string& text) {
    if (text.size() >= 255) {
        throw std::invalid_argument("fixture names must be shorter than 255 bytes");
    }
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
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
    std::vector<std::uint8_t> bytes;
    PutShortString(bytes, "folder.dat");
    PutDword(bytes, 1);
    PutDword(bytes, count.value_or(static_cast<std::uint32_t>(nodes.size())));
    for (const CFolderNode& node : nodes) {
        PutDword(bytes, node.m_dwDeviceId);
        PutDword(bytes, node.m_dwState);
        PutDword(bytes, node.m_dwFolderId);
        PutDword(bytes, node.m_dwParentId);
        PutDword(bytes, node.m_dwNextId);
        PutDword(bytes, node.m_dwPrevId);
        bytes.push_back(static_cast<std::uint8_t>(node.m_wDepth));
        bytes.push_back(static_cast<std::uint8_t>(node.m_wDepth >> 8));
        bytes.push_back(node.m_bAux);
        bytes.push_back(node.m_bHasChildren);
        PutShortString(bytes, node.m_strName);
    }
    return bytes;
}
