#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/CFolderNode.h"

// The user's folder tree, kept in folder.dat in the user data folder. Every folder sits in a map
// by id; one depth-first chain runs through all of them, linked by next and previous ids, with
// siblings in byte order of their names. One tree is open per process (GetFolderTree below).
//
// The tree owns its nodes and hands them out for reading and for the fields callers fill (the
// conduit sets device ids); a pointer stays valid until an operation destroys that node
// (DeleteFolder, ClearAll, the tree's release). Operations on a folder id that is not in the
// tree do nothing. Operations marked "saves" write folder.dat before they return; the others
// change memory only.
//
// Loading rejects a file whose chain is broken. AddNodeCopy takes nodes as the handheld sends
// them, so the chain in memory may still be broken: every walk along the chain or up the
// parents is bounded by the number of nodes and stops at a missing link, so it ends early with
// some result rather than looping or failing.
class CFolderTree {
public:
    // An empty tree that saves to dataFilePath; its "loaded" flag is set.
    explicit CFolderTree(std::string dataFilePath);
    CFolderTree(const CFolderTree&) = delete;
    CFolderTree& operator=(const CFolderTree&) = delete;

    // Loads the data file; false when there is none. A file that exists but cannot be read, is
    // short or damaged, or holds a broken chain throws CArchiveException naming the file; the
    // tree then keeps what it held and its "loaded" flag is cleared, so it is not written back.
    bool LoadFile();
    // The same from bytes already read; errors name the data file path.
    void Load(std::span<const std::uint8_t> bytes);

    // Rewrites folder.dat crash-safely (records in tree order) and refreshes Count(). False when
    // the file cannot be written; the old file is then left as it was.
    bool Save();

    CFolderNode* FindNode(std::uint32_t folderId) const;
    // The first subfolder, or for 0 the tree's first node (the one without a previous node).
    CFolderNode* FirstChild(std::uint32_t folderId) const;
    CFolderNode* NextSibling(const CFolderNode& node) const;
    // The last node of the folder's subtree: the folder itself when it has no subfolders.
    CFolderNode* LastInSubtree(std::uint32_t folderId) const;
    // True when ancestorId is the parent, grandparent, ... of folderId; never for itself.
    bool IsAncestor(std::uint32_t ancestorId, std::uint32_t folderId) const;

    // Saves. The new folder's id, or 0 when the parent is missing or no id is left.
    std::uint32_t CreateFolder(std::uint32_t parentId, const std::string& name);
    // Saves. Appends the ids of the folder and its subfolders in tree order to removedIds and
    // marks the tree's first node changed. False when there is no such folder.
    bool DeleteFolder(std::uint32_t folderId, std::vector<std::uint32_t>& removedIds);
    // Saves. Moves the folder with its subtree under newParentId (0 for the top level). False,
    // with nothing changed, when either folder is missing or the new parent is the folder itself
    // or one of its subfolders.
    bool MoveFolder(std::uint32_t folderId, std::uint32_t newParentId);
    // Saves. Renames the folder and moves it with its subtree to its place among its siblings.
    bool RenameFolder(std::uint32_t folderId, const std::string& name);
    void UpdateHasChildren(std::uint32_t folderId);

    // The nodes in tree order; none at the end. One cursor: iterations must not be nested.
    CFolderNode* GetFirst();
    CFolderNode* GetNext();

    // The record count of the header as last read or written.
    std::uint32_t Count() const { return m_dwCount; }
    bool AnyChanged() const;
    void ClearChanged();
    // Copies every field of the node into the tree under its id. A node already there with that
    // id is overwritten in place, so pointers to it stay valid. False for the id 0.
    bool AddNodeCopy(const CFolderNode& node);
    void ClearAll();

    // Why the chain is broken (no or several first nodes, a link to a missing id, a missing back
    // link, nodes off the chain, the id 0), or none when it is sound.
    std::optional<std::string> FindChainFault() const;

    bool IsLoaded() const { return m_bLoaded; }
    // A tree that is not loaded is not written back when released.
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }
    const std::string& Path() const { return m_strPath; }

private:
    using CNodeMap = std::unordered_map<std::uint32_t, std::unique_ptr<CFolderNode>>;

    static std::optional<std::string> ChainFaultOf(const CNodeMap& nodes);

    CFolderNode* FirstNode() const;
    CFolderNode* Next(const CFolderNode& node) const;
    std::uint16_t ParentDepth(const CFolderNode& node) const;
    std::vector<const CFolderNode*> NodesInSaveOrder() const;

    // Links the run first..last into the chain among the children of parent (none: top level).
    void Place(CFolderNode& first, CFolderNode& last, CFolderNode* parent);
    // Takes the folder's subtree out of the chain and the map into the detached list.
    void Detach(CFolderNode& folder);
    // Places the detached list under the parent, shifts its depths and puts it back in the map.
    void Reattach(std::uint32_t parentId);

    CFolderNode* HandOut(CFolderNode* node);

    std::string m_strPath;
    std::uint32_t m_dwCount = 0;
    CNodeMap m_nodes;
    std::vector<std::unique_ptr<CFolderNode>> m_detached;
    std::uint32_t m_dwCursorId = 0;
    std::size_t m_nHandedOut = 0; // bounds an iteration over a broken chain
    bool m_bLoaded = true;
};

// The process-wide tree. GetFolderTree returns the open tree unchanged whatever folder is
// passed; otherwise it loads folder.dat of the user data folder. Without the file it returns
// none, or with create set an empty tree. A damaged file throws CArchiveException and leaves no
// tree open.
CFolderTree* GetFolderTree(const std::string& userDataFolder, bool create);
CFolderTree* FolderTree();
// Saves the open tree when its "loaded" flag is set, then destroys it. False when that save
// failed (the tree is destroyed all the same).
bool ReleaseFolderTree();
