/*
 * Holds registry keys as a tree of nodes, where each node owns its subkeys and keeps its values in
 * a map. Operations that take a path walk down from the root through Find, one name per level, and
 * a missing name ends the walk with a null that callers turn into false or an empty result.
 * CreateKey walks by itself, because it adds what is missing. Results are copies, so they stay
 * usable after the tree changes.
 */
#include "platform/registry/CRegistryTree.h"

#include <algorithm>
#include <utility>

// Find and CreateKey dereference the root unchecked, so it must exist from the start. A moved-from
// tree has none and must be assigned to before further use.
CRegistryTree::CRegistryTree() : m_root(std::make_unique<SNode>()) {}
CRegistryTree::~CRegistryTree() = default;
CRegistryTree::CRegistryTree(CRegistryTree&&) noexcept = default;
CRegistryTree& CRegistryTree::operator=(CRegistryTree&&) noexcept = default;

const CRegistryTree::SNode* CRegistryTree::Find(const KeyPath& path) const {
    const SNode* node = m_root.get();
    for (const std::string& name : path) {
        const auto child = node->children.find(name);
        if (child == node->children.end()) {
            return nullptr;
        }
        node = child->second.get();
    }
    return node;
}

CRegistryTree::SNode* CRegistryTree::Find(const KeyPath& path) {
    // The nodes are not const objects; the cast only removes the const that as_const added to
    // share one walk.
    return const_cast<SNode*>(std::as_const(*this).Find(path));
}

bool CRegistryTree::KeyExists(const KeyPath& path) const {
    return Find(path) != nullptr;
}

bool CRegistryTree::CreateKey(const KeyPath& path) {
    SNode* node = m_root.get();
    bool created = false;
    for (const std::string& name : path) {
        // For a new name operator[] inserts an empty pointer, which marks the key as missing. With
        // "Software" present, creating {"Software", "Orvane"} adds one node and returns true;
        // repeating it returns false.
        auto& child = node->children[name];
        if (!child) {
            child = std::make_unique<SNode>();
            created = true;
        }
        node = child.get();
    }
    return created;
}

bool CRegistryTree::DeleteKey(const KeyPath& path) {
    if (path.empty()) {
        return false;
    }
    // The node is owned by its parent's map, so erasing that entry also frees the whole subtree.
    SNode* parent = Find(KeyPath(path.begin(), path.end() - 1));
    return parent != nullptr && parent->children.erase(path.back()) > 0;
}

std::vector<std::string> CRegistryTree::SubkeyNames(const KeyPath& path) const {
    std::vector<std::string> names;
    if (const SNode* node = Find(path)) {
        for (const auto& [name, child] : node->children) {
            names.push_back(name);
        }
    }
    return names;
}

std::vector<SRegistryValue> CRegistryTree::ValueList(const SNode& node) {
    std::vector<SRegistryValue> values;
    for (const auto& [name, data] : node.values) {
        values.push_back({name, data});
    }
    return values;
}

std::optional<std::vector<SRegistryValue>> CRegistryTree::Values(const KeyPath& path) const {
    const SNode* node = Find(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    return ValueList(*node);
}

std::optional<SRegistryValue> CRegistryTree::FindValue(const KeyPath& path,
                                                       std::string_view name) const {
    const SNode* node = Find(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    const auto found = node->values.find(name);
    if (found == node->values.end()) {
        return std::nullopt;
    }
    // The name returned is the stored spelling, which can differ in case from the one asked for.
    return SRegistryValue{found->first, found->second};
}

bool CRegistryTree::SetValue(const KeyPath& path, SRegistryValue value) {
    SNode* node = Find(path);
    if (node == nullptr) {
        return false;
    }
    // A key that is there already keeps its spelling.
    node->values.insert_or_assign(std::move(value.name), std::move(value.data));
    return true;
}

bool CRegistryTree::DeleteValue(const KeyPath& path, std::string_view name) {
    SNode* node = Find(path);
    if (node == nullptr) {
        return false;
    }
    const auto found = node->values.find(name);
    if (found == node->values.end()) {
        return false;
    }
    node->values.erase(found);
    return true;
}

void CRegistryTree::VisitKeys(const KeyVisitor& visit) const {
    KeyPath path;
    if (!m_root->values.empty()) {
        visit(path, ValueList(*m_root));
    }
    VisitChildren(*m_root, path, visit);
}

void CRegistryTree::VisitChildren(const SNode& node, KeyPath& path, const KeyVisitor& visit) {
    for (const auto& [name, child] : node.children) {
        // One path buffer serves the whole walk. The push must be undone after the subtree, or the
        // next sibling would appear below this key. Visitors that keep the path must copy it.
        path.push_back(name);
        visit(path, ValueList(*child));
        VisitChildren(*child, path, visit);
        path.pop_back();
    }
}
