/*
 * Replaces one whole folder tree with the other, the direction being chosen in FastSync from the
 * change marks of both sides. Prepare has to run first, since the other steps use m_tree without a
 * null check. Unpack and Pack translate between a FolderDB record and a CFolderNode, and First and
 * Next walk the tree's own cursor. WriteBack ends the use of the tree by releasing it.
 */
#include "conduit/stages/CFolderSync.h"

#include <vector>

#include "conduit/engine/CSyncStageDefinitions.h"
#include "conduit/engine/SyncLog.h"
#include "handheld-interface/CFolderRecord.h"
#include "handheld-interface/OrvaneApp.h"
#include "palm/LineEnds.h"

CFolderSync::CFolderSync(ISyncManager& manager, const CSyncProperties& properties)
    : CSyncStage(manager, properties) {}

CFolderSync::~CFolderSync() {
    // Reached with a tree only when Prepare ran and WriteBack did not, so the tree taken in
    // Prepare is released once on either path.
    if (m_tree != nullptr) {
        ReleaseFolderTree();
    }
}

SyncResult CFolderSync::WriteBack() {
    // The path is copied while the tree is still held, because it is needed after the release.
    // Clearing m_tree before releasing keeps the destructor from releasing a second time.
    const std::string path = m_tree->Path();
    m_tree = nullptr;
    return StoreWritten(ReleaseFolderTree(), path);
}

SyncResult CFolderSync::Prepare() {
    m_tree = GetFolderTree(Folder(), true);
    Database().SetName(OrvaneApp::kFolderDb);
    SetHandheldFirst(Config().m_dwFolderPalmWins != 0);
    return kSyncOk;
}

SyncResult CFolderSync::FastSync() {
    bool pcChanged = m_tree->AnyChanged();
    // After a HotSync that did not finish the handheld's marks may be gone: its tree is taken
    // unless the desktop's has changes of its own.
    const bool handheldChanged = HandheldHasChanges() || (CompareAll() && !pcChanged);
    // With changes on both sides, a folderPalmWins of 1 turns pcChanged false, so the branch below
    // takes the handheld's tree; 0 leaves it true and the desktop's is written. With changes on
    // neither side, no tree is transferred.
    if (pcChanged && handheldChanged) {
        pcChanged = Config().m_dwFolderPalmWins == 0;
    }
    SyncResult result = kSyncOk;
    if (pcChanged) {
        result = DesktopOverwrites();
    } else if (handheldChanged) {
        result = HandheldOverwrites();
    }
    m_tree->ClearChanged();
    return result;
}

SyncResult CFolderSync::SlowSync() {
    FastSync();
    return kSyncOk;
}

SyncResult CFolderSync::HandheldOverwrites() {
    // Nodes are copied by value, in walking order, because ClearAll empties the tree they come
    // from and they may be needed again below.
    std::vector<CFolderNode> desktopTree;
    for (CFolderNode* node = m_tree->GetFirst(); node != nullptr; node = m_tree->GetNext()) {
        desktopTree.push_back(*node);
    }
    m_tree->ClearAll();
    const SyncResult result = ReadAllFromHandheld();
    const auto fault = m_tree->FindChainFault();
    if (!fault) {
        return result;
    }
    // A tree whose chain is broken could be saved but never loaded again: keep the desktop's,
    // and write it over the handheld's (a write cut short leaves such a tree), which would
    // otherwise fail every HotSync from now on.
    SyncLogLine("FolderDB: the handheld's folder tree is broken (" + *fault +
                "); the desktop's tree is kept and written to the handheld");
    m_tree->ClearAll();
    for (const CFolderNode& node : desktopTree) {
        m_tree->AddNodeCopy(node);
    }
    return WriteAllToHandheld();
}

SyncResult CFolderSync::AddFromHandheld(CFolderNode& scratch) {
    if (!m_tree->AddNodeCopy(scratch)) {
        // The skipped folder is only logged; kSyncOk is still returned, so one such record is not
        // reported as a failure.
        SyncLogLine("FolderDB: a folder without an id was skipped");
    }
    return kSyncOk;
}

// Single changes and deletions need no work here, as trees are replaced whole.
SyncResult CFolderSync::ChangeFromHandheld(CFolderNode&) {
    return kSyncOk;
}

SyncResult CFolderSync::DeleteFromHandheld(CFolderNode&) {
    return kSyncOk;
}

bool CFolderSync::Unpack(const SyncRecordBlock& record, CFolderNode& scratch) {
    // Resetting the scratch first keeps values of an earlier record out of this node, including
    // fields the record does not carry, such as m_dwState.
    scratch = CFolderNode();
    const std::optional<CFolderRecord> folder = Decode<CFolderRecord>(record);
    if (!folder) {
        return false;
    }
    scratch.m_dwDeviceId = record.recordId;
    scratch.m_dwFolderId = folder->m_dwFolderId;
    scratch.m_dwParentId = folder->m_dwParentId;
    scratch.m_dwNextId = folder->m_dwNextId;
    scratch.m_dwPrevId = folder->m_dwPrevId;
    scratch.m_wDepth = folder->m_wDepth;
    scratch.m_bAux = folder->m_bAux;
    scratch.m_bHasChildren = folder->m_bHasChildren;
    scratch.m_strName = DesktopText(folder->m_strName, record);
    return true;
}

SyncResult CFolderSync::Pack(CFolderNode& node, SyncRecordBlock& record) {
    record.recordId = node.m_dwDeviceId;
    // The values are matched by position, so their order must follow the fields of CFolderRecord.
    const CFolderRecord folder{node.m_dwFolderId,   node.m_dwParentId,
                               node.m_dwNextId,     node.m_dwPrevId,
                               node.m_wDepth,       node.m_bAux,
                               node.m_bHasChildren, ToHandheldLineEnds(node.m_strName)};
    return PutRecord(folder.Pack(), CFolderRecord::kNameOffset, false, record, node.m_strName);
}

std::unique_ptr<CFolderNode> CFolderSync::NewScratch() {
    return std::make_unique<CFolderNode>();
}

CFolderNode* CFolderSync::First() {
    return m_tree->GetFirst();
}

CFolderNode* CFolderSync::Next() {
    return m_tree->GetNext();
}

SyncResult CFolderSync::SetRecordId(CFolderNode& node, std::uint32_t recordId) {
    node.m_dwDeviceId = recordId;
    return kSyncOk;
}

std::uint32_t CFolderSync::GetRecordId(const CFolderNode& node) {
    return node.m_dwDeviceId;
}

// Returns a reference, so a caller can change the node's state in place.
std::uint32_t& CFolderSync::FlagWord(CFolderNode& node) {
    return node.m_dwState;
}

template class CSyncStage<CFolderNode>;
