#include "catalog/CFolderTree.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "catalog/Archive.h"
#include "catalog/DataFile.h"
#include "catalog/FolderDatFormat.h"
#include "catalog/PcId.h"

namespace {

constexpr std::uint32_t kStateChanged = 2;
constexpr std::uint32_t kStateCreated = 1;

std::string FolderText(std::uint32_t id) {
    return "folder " + std::to_string(id);
}

std::unique_ptr<CFolderTree>& OpenTree() {
    static std::unique_ptr<CFolderTree> tree;
    return tree;
}

} // namespace

CFolderTree::CFolderTree(std::string dataFilePath) : m_strPath(std::move(dataFilePath)) {}

bool CFolderTree::LoadFile() {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadDataFile(m_strPath);
    if (!bytes) {
        std::error_code error;
        if (!std::filesystem::exists(m_strPath, error) && !error) {
            return false;
        }
        // Treating an unreadable file as missing would let the empty tree overwrite it.
        m_bLoaded = false;
        throw CArchiveException(m_strPath, "cannot be read");
    }
    Load(*bytes);
    return true;
}

void CFolderTree::Load(std::span<const std::uint8_t> bytes) {
    m_bLoaded = false;
    CFolderDatContent content = ReadFolderDat(bytes, m_strPath);
    CNodeMap nodes;
    for (CFolderNode& node : content.m_nodes) {
        const std::uint32_t id = node.m_dwFolderId;
        // A later record with the same id replaces the earlier one.
        nodes[id] = std::make_unique<CFolderNode>(std::move(node));
    }
    if (const std::optional<std::string> fault = ChainFaultOf(nodes)) {
        throw CArchiveException(m_strPath, "folder chain is broken: " + *fault);
    }
    m_nodes = std::move(nodes);
    m_detached.clear();
    m_dwCount = content.m_header.m_dwCount;
    m_dwCursorId = 0;
    m_bLoaded = true;
}

bool CFolderTree::Save() {
    m_dwCount = static_cast<std::uint32_t>(m_nodes.size());
    const std::vector<const CFolderNode*> nodes = NodesInSaveOrder();
    return WriteDataFileAtomically(m_strPath, WriteFolderDat(nodes));
}

std::vector<const CFolderNode*> CFolderTree::NodesInSaveOrder() const {
    std::vector<const CFolderNode*> ordered;
    std::unordered_set<std::uint32_t> written;
    for (const CFolderNode* node = FirstNode(); node != nullptr && ordered.size() < m_nodes.size();
         node = Next(*node)) {
        if (!written.insert(node->m_dwFolderId).second) {
            break;
        }
        ordered.push_back(node);
    }
    // Nodes off the chain (only after AddNodeCopy of a broken chain) follow by id, so that
    // nothing is lost and the bytes do not depend on the map's order.
    std::vector<const CFolderNode*> rest;
    for (const auto& [id, node] : m_nodes) {
        if (!written.contains(id)) {
            rest.push_back(node.get());
        }
    }
    std::sort(rest.begin(), rest.end(), [](const CFolderNode* a, const CFolderNode* b) {
        return a->m_dwFolderId < b->m_dwFolderId;
    });
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

CFolderNode* CFolderTree::FindNode(std::uint32_t folderId) const {
    const auto it = m_nodes.find(folderId);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

CFolderNode* CFolderTree::Next(const CFolderNode& node) const {
    return FindNode(node.m_dwNextId);
}

CFolderNode* CFolderTree::FirstNode() const {
    // A sound chain has exactly one; of several, the lowest id keeps broken trees predictable.
    CFolderNode* first = nullptr;
    for (const auto& [id, node] : m_nodes) {
        if (node->m_dwPrevId == 0 && (first == nullptr || id < first->m_dwFolderId)) {
            first = node.get();
        }
    }
    return first;
}

std::uint16_t CFolderTree::ParentDepth(const CFolderNode& node) const {
    const CFolderNode* parent = FindNode(node.m_dwParentId);
    return parent != nullptr ? parent->m_wDepth : 0;
}

CFolderNode* CFolderTree::FirstChild(std::uint32_t folderId) const {
    if (folderId == 0) {
        return FirstNode();
    }
    const CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr) {
        return nullptr;
    }
    CFolderNode* next = Next(*folder);
    return next != nullptr && next->m_dwParentId == folderId ? next : nullptr;
}

CFolderNode* CFolderTree::NextSibling(const CFolderNode& node) const {
    const std::uint16_t parentDepth = ParentDepth(node);
    const CFolderNode* current = &node;
    for (std::size_t steps = 0; steps < m_nodes.size(); ++steps) {
        CFolderNode* next = Next(*current);
        if (next == nullptr) {
            return nullptr;
        }
        if (next->m_dwParentId == node.m_dwParentId) {
            return next;
        }
        if (next->m_wDepth <= parentDepth) {
            return nullptr;
        }
        current = next;
    }
    return nullptr;
}

CFolderNode* CFolderTree::LastInSubtree(std::uint32_t folderId) const {
    CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr) {
        return nullptr;
    }
    CFolderNode* last = folder;
    for (std::size_t steps = 0; steps < m_nodes.size(); ++steps) {
        CFolderNode* next = Next(*last);
        if (next == nullptr || next->m_wDepth <= folder->m_wDepth) {
            break;
        }
        last = next;
    }
    return last;
}

bool CFolderTree::IsAncestor(std::uint32_t ancestorId, std::uint32_t folderId) const {
    const CFolderNode* node = FindNode(folderId);
    for (std::size_t steps = 0; node != nullptr && steps < m_nodes.size(); ++steps) {
        if (node->m_dwParentId == 0) {
            return false;
        }
        if (node->m_dwParentId == ancestorId) {
            return true;
        }
        node = FindNode(node->m_dwParentId);
    }
    return false;
}

void CFolderTree::Place(CFolderNode& first, CFolderNode& last, CFolderNode* parent) {
    std::uint16_t depth = 0;
    if (parent != nullptr) {
        parent->m_bHasChildren = 1;
        depth = static_cast<std::uint16_t>(parent->m_wDepth + 1);
    }
    CFolderNode* after = parent;   // the node the run follows; none = start of the chain
    CFolderNode* before = nullptr; // the node that follows the run; none = end of the chain
    CFolderNode* firstSibling = FirstChild(parent != nullptr ? parent->m_dwFolderId : 0);
    if (firstSibling == nullptr) {
        before = parent != nullptr ? Next(*parent) : nullptr;
    } else if (first.SortsBefore(*firstSibling)) {
        before = firstSibling;
    } else {
        // Behind the last sibling whose name does not sort after the run's, and its subtree.
        CFolderNode* sibling = firstSibling;
        for (std::size_t steps = 0; steps < m_nodes.size(); ++steps) {
            CFolderNode* next = NextSibling(*sibling);
            if (next == nullptr || first.SortsBefore(*next)) {
                break;
            }
            sibling = next;
        }
        after = LastInSubtree(sibling->m_dwFolderId);
        before = Next(*after);
    }
    if (before != nullptr) {
        before->m_dwPrevId = last.m_dwFolderId;
    }
    if (after != nullptr) {
        after->m_dwNextId = first.m_dwFolderId;
    }
    first.m_dwPrevId = after != nullptr ? after->m_dwFolderId : 0;
    last.m_dwNextId = before != nullptr ? before->m_dwFolderId : 0;
    first.m_dwParentId = parent != nullptr ? parent->m_dwFolderId : 0;
    first.m_wDepth = depth;
}

void CFolderTree::Detach(CFolderNode& folder) {
    const CFolderNode* last = LastInSubtree(folder.m_dwFolderId);
    CFolderNode* before = FindNode(folder.m_dwPrevId);
    CFolderNode* after = Next(*last);
    if (before != nullptr) {
        before->m_dwNextId = after != nullptr ? after->m_dwFolderId : 0;
    }
    if (after != nullptr) {
        after->m_dwPrevId = before != nullptr ? before->m_dwFolderId : 0;
    }
    std::uint32_t id = folder.m_dwFolderId;
    const std::size_t limit = m_nodes.size();
    for (std::size_t steps = 0; steps < limit; ++steps) {
        const auto it = m_nodes.find(id);
        if (it == m_nodes.end()) {
            break;
        }
        const bool reachedLast = it->second.get() == last;
        id = it->second->m_dwNextId;
        m_detached.push_back(std::move(it->second));
        m_nodes.erase(it);
        if (reachedLast) {
            break;
        }
    }
}

void CFolderTree::Reattach(std::uint32_t parentId) {
    if (m_detached.empty()) {
        return;
    }
    CFolderNode& first = *m_detached.front();
    const std::uint16_t oldDepth = first.m_wDepth;
    Place(first, *m_detached.back(), FindNode(parentId));
    const auto shift = static_cast<std::uint16_t>(first.m_wDepth - oldDepth);
    for (std::size_t i = 1; i < m_detached.size(); ++i) {
        m_detached[i]->m_wDepth = static_cast<std::uint16_t>(m_detached[i]->m_wDepth + shift);
    }
    for (std::unique_ptr<CFolderNode>& node : m_detached) {
        const std::uint32_t id = node->m_dwFolderId;
        m_nodes[id] = std::move(node);
    }
    m_detached.clear();
}

std::uint32_t CFolderTree::CreateFolder(std::uint32_t parentId, const std::string& name) {
    CFolderNode* parent = FindNode(parentId);
    if (parentId != 0 && parent == nullptr) {
        return 0;
    }
    const std::optional<std::uint32_t> id = DrawPcId(
        [this](std::uint32_t candidate) { return candidate == 0 || m_nodes.contains(candidate); });
    if (!id) {
        return 0;
    }
    auto node = std::make_unique<CFolderNode>();
    node->m_dwFolderId = *id;
    node->m_strName = name;
    node->m_dwState = kStateCreated;
    Place(*node, *node, parent);
    m_nodes.emplace(*id, std::move(node));
    Save();
    return *id;
}

bool CFolderTree::DeleteFolder(std::uint32_t folderId, std::vector<std::uint32_t>& removedIds) {
    CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr) {
        return false;
    }
    const std::uint32_t parentId = folder->m_dwParentId;
    Detach(*folder);
    for (const std::unique_ptr<CFolderNode>& node : m_detached) {
        removedIds.push_back(node->m_dwFolderId);
    }
    m_detached.clear();
    if (parentId != 0) {
        UpdateHasChildren(parentId);
    }
    // The handheld learns of deletions from a change mark on the first node.
    if (CFolderNode* first = FirstNode()) {
        first->m_dwState = kStateChanged;
    }
    Save();
    return true;
}

bool CFolderTree::MoveFolder(std::uint32_t folderId, std::uint32_t newParentId) {
    CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr || folderId == newParentId) {
        return false;
    }
    if (newParentId != 0 &&
        (FindNode(newParentId) == nullptr || IsAncestor(folderId, newParentId))) {
        return false;
    }
    const std::uint32_t oldParentId = folder->m_dwParentId;
    folder->m_dwState = kStateChanged;
    Detach(*folder);
    Reattach(newParentId);
    if (oldParentId != 0) {
        UpdateHasChildren(oldParentId);
    }
    Save();
    return true;
}

bool CFolderTree::RenameFolder(std::uint32_t folderId, const std::string& name) {
    CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr) {
        return false;
    }
    folder->m_strName = name;
    folder->m_dwState = kStateChanged;
    if (m_nodes.size() > 1) {
        const std::uint32_t parentId = folder->m_dwParentId;
        Detach(*folder);
        Reattach(parentId);
    }
    Save();
    return true;
}

void CFolderTree::UpdateHasChildren(std::uint32_t folderId) {
    CFolderNode* folder = FindNode(folderId);
    if (folder == nullptr) {
        return;
    }
    const CFolderNode* next = Next(*folder);
    folder->m_bHasChildren = next != nullptr && next->m_dwParentId == folderId ? 1 : 0;
}

CFolderNode* CFolderTree::GetFirst() {
    m_nHandedOut = 0;
    return HandOut(FirstNode());
}

CFolderNode* CFolderTree::GetNext() {
    return HandOut(FindNode(m_dwCursorId));
}

CFolderNode* CFolderTree::HandOut(CFolderNode* node) {
    if (node == nullptr || m_nHandedOut >= m_nodes.size()) {
        m_dwCursorId = 0;
        return nullptr;
    }
    ++m_nHandedOut;
    m_dwCursorId = node->m_dwNextId;
    return node;
}

bool CFolderTree::AnyChanged() const {
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [](const auto& entry) { return entry.second->m_dwState != 0; });
}

void CFolderTree::ClearChanged() {
    for (auto& [id, node] : m_nodes) {
        node->m_dwState = 0;
    }
}

bool CFolderTree::AddNodeCopy(const CFolderNode& node) {
    if (node.m_dwFolderId == 0) {
        return false;
    }
    std::unique_ptr<CFolderNode>& slot = m_nodes[node.m_dwFolderId];
    if (slot) {
        *slot = node;
    } else {
        slot = std::make_unique<CFolderNode>(node);
    }
    return true;
}

void CFolderTree::ClearAll() {
    m_nodes.clear();
    m_detached.clear();
    m_dwCursorId = 0;
}

std::optional<std::string> CFolderTree::FindChainFault() const {
    return ChainFaultOf(m_nodes);
}

std::optional<std::string> CFolderTree::ChainFaultOf(const CNodeMap& nodes) {
    if (nodes.empty()) {
        return std::nullopt;
    }
    if (nodes.contains(0)) {
        return "a folder has the id 0";
    }
    const CFolderNode* first = nullptr;
    for (const auto& [id, node] : nodes) {
        if (node->m_dwPrevId != 0) {
            continue;
        }
        if (first != nullptr) {
            return "both " + FolderText(first->m_dwFolderId) + " and " + FolderText(id) +
                   " are first";
        }
        first = node.get();
    }
    if (first == nullptr) {
        return "no folder is first";
    }
    std::size_t reached = 1;
    for (const CFolderNode* node = first; node->m_dwNextId != 0; ++reached) {
        // Matching back links already rule out a circle; the count bounds the walk all the same.
        if (reached == nodes.size()) {
            return "the chain runs in a circle";
        }
        const auto next = nodes.find(node->m_dwNextId);
        if (next == nodes.end()) {
            return FolderText(node->m_dwFolderId) + " links to the missing " +
                   FolderText(node->m_dwNextId);
        }
        if (next->second->m_dwPrevId != node->m_dwFolderId) {
            return FolderText(next->first) + " does not link back to " +
                   FolderText(node->m_dwFolderId);
        }
        node = next->second.get();
    }
    if (reached != nodes.size()) {
        return std::to_string(nodes.size() - reached) + " folders are not in the chain";
    }
    return std::nullopt;
}

CFolderTree* GetFolderTree(const std::string& userDataFolder, bool create) {
    std::unique_ptr<CFolderTree>& open = OpenTree();
    if (open) {
        return open.get();
    }
    auto tree = std::make_unique<CFolderTree>(DataFilePath(userDataFolder, kFolderDatFileName));
    if (!tree->LoadFile() && !create) {
        return nullptr;
    }
    open = std::move(tree);
    return open.get();
}

CFolderTree* FolderTree() {
    return OpenTree().get();
}

bool ReleaseFolderTree() {
    const std::unique_ptr<CFolderTree> tree = std::move(OpenTree());
    return tree == nullptr || !tree->IsLoaded() || tree->Save();
}
