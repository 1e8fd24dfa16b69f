// Reads the input as folder.dat. When the tree loads, walks it and runs every chain operation,
// which must keep the chain sound. The records are also fed one by one through AddNodeCopy, as
// the conduit does with the handheld's, and the same operations must end on whatever chain that
// gives, sound or not.
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/Archive.h"
#include "catalog/CFolderTree.h"
#include "catalog/FolderDatFormat.h"
#include "catalog/PcId.h"

namespace {

// Saves go into a folder that does not exist, so the fuzzer writes nothing.
const char* const kUnwritablePath = "/nonexistent-orvane-fuzz/folder.dat";
// Per-node queries cost a walk each; a few dozen nodes cover every shape.
constexpr std::size_t kQueriedNodes = 64;

std::vector<std::uint32_t> WalkInTreeOrder(CFolderTree& tree) {
    std::vector<std::uint32_t> ids;
    for (const CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        ids.push_back(node->m_dwFolderId);
    }
    return ids;
}

void Query(CFolderTree& tree, const std::vector<std::uint32_t>& ids) {
    tree.FirstChild(0);
    for (std::size_t i = 0; i < ids.size() && i < kQueriedNodes; ++i) {
        tree.FirstChild(ids[i]);
        tree.LastInSubtree(ids[i]);
        tree.IsAncestor(ids.front(), ids[i]);
        tree.IsAncestor(ids[i], ids.back());
        if (const CFolderNode* node = tree.FindNode(ids[i])) {
            tree.NextSibling(*node);
        }
    }
}

void Change(CFolderTree& tree, const std::vector<std::uint32_t>& ids) {
    if (ids.empty()) {
        tree.CreateFolder(0, "New");
        return;
    }
    tree.CreateFolder(ids.back(), "Made");
    tree.RenameFolder(ids.front(), "Renamed");
    tree.MoveFolder(ids.back(), ids.front());
    tree.MoveFolder(ids[ids.size() / 2], 0);
    std::vector<std::uint32_t> removed;
    tree.DeleteFolder(ids[ids.size() / 3], removed);
    tree.UpdateHasChildren(ids.front());
}

void Exercise(CFolderTree& tree) {
    const std::vector<std::uint32_t> ids = WalkInTreeOrder(tree);
    Query(tree, ids);
    Change(tree, ids);
    Query(tree, WalkInTreeOrder(tree));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint32_t nextDraw = 0;
    SetPcIdGeneratorForTesting([] { return ++nextDraw; });
    const std::span<const std::uint8_t> bytes(data, size);

    CFolderDatContent content;
    try {
        content = ReadFolderDat(bytes, kUnwritablePath);
    } catch (const CArchiveException&) {
        return 0;
    }

    CFolderTree loaded(kUnwritablePath);
    try {
        loaded.Load(bytes);
        Exercise(loaded);
        if (loaded.FindChainFault()) {
            __builtin_trap(); // an operation broke a sound chain
        }
    } catch (const CArchiveException&) {
        // A broken chain is refused at load; the copies below still go through.
    }

    CFolderTree copied(kUnwritablePath);
    for (const CFolderNode& node : content.m_nodes) {
        copied.AddNodeCopy(node);
    }
    Exercise(copied);
    return 0;
}
