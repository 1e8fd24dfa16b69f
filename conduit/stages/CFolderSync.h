#pragma once

#include <memory>

#include "catalog/CFolderNode.h"
#include "catalog/CFolderTree.h"
#include "conduit/engine/CSyncStage.h"

// The second sync stage: keeps the folder tree (folder.dat) and the handheld application's
// FolderDB equal. Folders are never merged node by node: when either side changed, one whole
// tree overwrites the other; when both changed, folderPalmWins picks the winner (1: the
// handheld's tree). After a HotSync that did not finish (CompareAll), a desktop tree without
// changes of its own is replaced by the handheld's, whose marks may be gone. The tree is opened
// (created when absent) when the stage prepares and saved when it has run (a failed save fails
// the stage); the file catalog is not touched here (CFolderStage checks it afterwards). A
// handheld tree whose chain is broken is not taken: the desktop's tree stays and the stage fails.
//
// A FolderDB record (handheld-interface/CFolderRecord.h) carries the node's fields of the same
// names, its record id the node's m_dwDeviceId; the name's line ends are the handheld's LF there
// and CR LF in folder.dat.
class CFolderSync : public CSyncStage<CFolderNode> {
public:
    CFolderSync(ISyncManager& manager, const CSyncProperties& properties);
    ~CFolderSync() override;

protected:
    SyncResult Prepare() override;
    SyncResult AddFromHandheld(CFolderNode& scratch) override;
    SyncResult ChangeFromHandheld(CFolderNode& scratch) override;
    SyncResult DeleteFromHandheld(CFolderNode& scratch) override;
    bool Unpack(const SyncRecordBlock& record, CFolderNode& scratch) override;
    SyncResult Pack(CFolderNode& node, SyncRecordBlock& record) override;
    std::unique_ptr<CFolderNode> NewScratch() override;
    CFolderNode* First() override;
    CFolderNode* Next() override;
    SyncResult SetRecordId(CFolderNode& node, std::uint32_t recordId) override;
    std::uint32_t GetRecordId(const CFolderNode& node) override;
    std::uint32_t& FlagWord(CFolderNode& node) override;
    SyncResult FastSync() override;
    SyncResult SlowSync() override;
    SyncResult HandheldOverwrites() override;
    SyncResult WriteBack() override;

private:
    CFolderTree* m_tree = nullptr;
};
