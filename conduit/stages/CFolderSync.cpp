/*
 * Moves whole folder trees between FolderDB and m_tree, which Prepare obtains and WriteBack
 * releases, so Prepare must run before anything else here. FastSync picks one direction from the
 * change marks of both sides; DesktopOverwrites or HandheldOverwrites then replaces the losing
 * tree. Unpack and Pack translate between a node and its record and must handle the fields in the
 * same order, since the fields carry no tags.
 */
#include "conduit/stages/CFolderSync.h"

#include <vector>

#include "conduit/engine/CSyncStageDefinitions.h"
#include "conduit/engine/SyncLog.h"

CFolderSync::CFolderSync(ISyncManager& manager, const CSyncProperties& properties)
    : CSyncStage(manager, properties) {}

CFolderSync::~CFolderSync() {
    // WriteBack clears m_tree, so a tree still held here belongs to a run that ended before it.
    if (m_tree != nullptr) {
        ReleaseFolderTree();
    }
}

SyncResult CFolderSync::WriteBack() {
    // The path is copied first because the tree may not outlive its release, and m_tree is cleared
    // so that the destructor does not release it a second time.
    const std::string path = m_tree->Path();
    m_tree = nullptr;
    return StoreWritten(ReleaseFolderTree(), path);
}

SyncResult CFolderSync::Prepare() {
    m_tree = GetFolderTree(Folder(), true);
    Database().SetName("FolderDB");
    SetHandheldFirst(Config().m_dwFolderPalmWins != 0);
    return kSyncOk;
}

SyncResult CFolderSync::FastSync() {
    bool pcChanged = m_tree->AnyChanged();
    // After a HotSync that did not finish the handheld's marks may be gone: its tree is taken
    // unless the desktop's has changes of its own.
    const bool handheldChanged = HandheldHasChanges() || (CompareAll() && !pcChanged);
    // When both sides changed, a setting of 1 turns pcChanged false and the handheld's tree is
    // read; with 0 it stays true and the desktop's tree is sent.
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
    // The nodes are copied by value, because ClearAll empties the tree before the handheld's
    // records arrive and the fallback below needs the old ones.
    std::vector<CFolderNode> desktopTree;
    for (CFolderNode* node = m_tree->GetFirst(); node != nullptr; node = m_tree->GetNext()) {
        desktopTree.push_back(*node);
    }
    m_tree->ClearAll();
    const SyncResult result = ReadAllFromHandheld();
    // The chain is checked whatever the read answered; an intact one keeps the new nodes and
    // passes the read's result on.
    const auto fault = m_tree->FindChainFault();
    if (!fault) {
        return result;
    }
    // A tree whose chain is broken could be saved but never loaded again: keep the desktop's.
    SyncLogLine("FolderDB: the handheld's folder tree is broken (" + *fault +
                "); the desktop's tree is kept");
    m_tree->ClearAll();
    for (const CFolderNode& node : desktopTree) {
        m_tree->AddNodeCopy(node);
    }
    return kSyncErrGeneric;
}

SyncResult CFolderSync::AddFromHandheld(CFolderNode& scratch) {
    // A refused node is logged but answered with kSyncOk, so one bad record does not stop the
    // others.
    if (!m_tree->AddNodeCopy(scratch)) {
        SyncLogLine("FolderDB: a folder without an id was skipped");
    }
    return kSyncOk;
}

// Single changes and deletions need no work: when the handheld wins, its records are all read into
// a cleared tree.
SyncResult CFolderSync::ChangeFromHandheld(CFolderNode&) {
    return kSyncOk;
}

SyncResult CFolderSync::DeleteFromHandheld(CFolderNode&) {
    return kSyncOk;
}

bool CFolderSync::Unpack(const SyncRecordBlock& record, CFolderNode& scratch) {
    scratch = CFolderNode();
    scratch.m_dwDeviceId = record.recordId;
    CRecordReader in(record);
    scratch.m_dwFolderId = in.ReadLong();
    scratch.m_dwParentId = in.ReadLong();
    scratch.m_dwNextId = in.ReadLong();
    scratch.m_dwPrevId = in.ReadLong();
    scratch.m_wDepth = in.ReadWord();
    scratch.m_bAux = in.ReadByte();
    scratch.m_bHasChildren = in.ReadByte();
    scratch.m_strName = in.ReadText();
    // One test after the last read covers every field, and a record that fails it leaves a blank
    // node instead of a half-filled one.
    if (!RecordFits(in, record)) {
        scratch = CFolderNode();
        return false;
    }
    return true;
}

SyncResult CFolderSync::Pack(CFolderNode& node, SyncRecordBlock& record) {
    record.recordId = node.m_dwDeviceId;
    CRecordWriter out(record);
    out.WriteLong(node.m_dwFolderId);
    out.WriteLong(node.m_dwParentId);
    out.WriteLong(node.m_dwNextId);
    out.WriteLong(node.m_dwPrevId);
    out.WriteWord(node.m_wDepth);
    out.WriteByte(node.m_bAux);
    out.WriteByte(node.m_bHasChildren);
    out.WriteText(node.m_strName);
    return PackResult(out, node.m_strName);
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

std::uint32_t& CFolderSync::FlagWord(CFolderNode& node) {
    return node.m_dwState;
}

template class CSyncStage<CFolderNode>;
