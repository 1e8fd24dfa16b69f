#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/storage/CPendingInstallRoutes.h"
#include "desktop/storage/SBatchResult.h"

class CFileCatalog;
class CFileEntry;
class CListFilter;
class CStorageNameIndex;
class IPendingInstalls;

// Moves between handheld RAM and the cards, queued in the catalog for the next HotSync. Every
// file is checked against the rules for its destination; a refusal shows its message (OK) and
// the batch goes on with the next file. An accepted move adds the file's size to the batch,
// re-routes a pending install through IPendingInstalls and changes the entry's storage and
// queued operation. A pending install also takes the name of its new place (Game.prc on a card,
// Game in RAM), and is refused where its route cannot take it (CPendingInstallRoutes). At the end
// of a batch that moved anything the free figures are adjusted through the callback and files.dat
// is saved once, so nothing queued is lost if the program ends abnormally afterwards.
//
// Questions and refusals go through the process-wide message box service.
class CStorageMover {
public:
    // The settings record's free figures after moves of `bytes` in all (CMainFrame's
    // AdjustFreeSpace, or the record's own for the command line).
    using FreeSpaceAdjuster = std::function<void(std::uint32_t bytes, bool toRam, int card)>;

    CStorageMover(CFileCatalog& catalog, IPendingInstalls& installs, FreeSpaceAdjuster adjust);
    ~CStorageMover();

    // The entries in the order given (the list's selection in ascending row order).
    SBatchResult MoveToRam(const std::vector<CFileEntry*>& entries);
    SBatchResult MoveToCard(const std::vector<CFileEntry*>& entries, std::uint16_t card);
    // Every entry of the folder's group, in group order, that the filter lets through, to
    // storage 0, 1 or 2. The filter comes filled with the selected node's kind, storage
    // selector and hidden flag; its folder id is set to the folder here. No overwrite question
    // is asked.
    SBatchResult MoveFolderFiles(std::uint32_t folderId, std::uint16_t storage,
                                 CListFilter& filter);

private:
    enum class EOutcome { Unchanged, Refused, Declined, Accepted };

    EOutcome CheckRamMove(const CFileEntry& entry);
    EOutcome CheckCardMove(const CFileEntry& entry, std::uint16_t card);
    EOutcome CheckFolderMove(const CFileEntry& entry, std::uint16_t storage,
                             const CListFilter& filter);
    // A pending install whose new route cannot take it: its message is shown.
    bool RefusePendingRoute(const CFileEntry& entry, std::uint16_t storage);
    // Asks "exists on device" when a same-named file is on the target already.
    EOutcome AskOverwrite(const CFileEntry& entry, const std::string& comparedName,
                          std::uint16_t target);
    void Count(EOutcome outcome, CFileEntry& entry, std::uint16_t storage, SBatchResult& batch);
    void Accept(CFileEntry& entry, std::uint16_t storage, SBatchResult& batch);
    // A pending install takes the name of its new place (PendingInstallName).
    void RenameForPlace(CFileEntry& entry, SBatchResult& batch);
    SBatchResult Finish(SBatchResult batch, bool toRam, int card);

    CFileCatalog& m_catalog;
    IPendingInstalls& m_installs;
    FreeSpaceAdjuster m_adjust;
    CPendingInstallRoutes m_routes;
    // Made on the first overwrite check of a batch, so batches that ask nothing never build it.
    std::unique_ptr<CStorageNameIndex> m_names;
};
