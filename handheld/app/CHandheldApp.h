#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handheld-interface/CCardChunkBlock.h"
#include "handheld-interface/OrvaneApp.h"
#include "handheld/app/CAppResult.h"
#include "handheld/app/CCardInstall.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

// The handheld application 'OVRQ' on a handheld's stores (IHandheldStores: on the handheld
// itself, or from the PC over DLP for a handheld without it): it carries out the desktop's remote
// calls and the changes a person makes on the handheld, and keeps OrvaneDB (one record per
// file), FolderDB (the folder tree), PrefsDB (the "DI" memory record) and OVIconTemp.
//
// Every operation reads and writes the handheld's databases itself, so a Sync
// Manager must have written back any database it holds open before it calls in. One object
// should serve a whole HotSync: it holds a card install between its chunks. Changes to files
// are reported in OrvaneDB (records marked modified or deleted), and every operation that
// changes memory use refreshes PrefsDB. On a device a HotSync holds, OrvaneDB is read once and
// both are written by WriteBack, which the Sync Manager calls before it looks at a database;
// otherwise each operation reads and writes them itself.
class CHandheldApp {
public:
    explicit CHandheldApp(const IHandheldStores& device);

    // Routes a remote call with its big-endian parameter block to the operation below; an
    // unknown action or a malformed block is refused.
    CAppResult CallRemote(std::uint16_t action, std::span<const std::uint8_t> params);

    CAppResult FileScan();   // 60000
    CAppResult FolderInit(); // 60001: makes FolderDB when it is missing
    CAppResult MoveFile(std::uint32_t deviceId, std::uint16_t storage, std::uint32_t folderId);
    // 60004: files an installed file, given by database name in RAM or by card path or file
    // name (a PC path is cut to its last part) on a card.
    CAppResult FileInstalled(std::uint16_t storage, std::uint32_t folderId,
                             const std::string& nameOrPath);
    CAppResult DeleteFile(std::uint32_t deviceId); // 60005, also a person deleting a file
    CAppResult InstallCardChunk(const CCardChunkBlock& chunk); // 60006
    // 60007: moves the RAM database installed from file `name` onto card `storage`.
    CAppResult PlaceHsFlashInstall(std::uint16_t storage, std::uint32_t folderId,
                                   const std::string& name);
    CAppResult ExportIcons(std::uint32_t creator); // 60008

    // Changes made by a person on the handheld. On a held device the files added reach
    // OrvaneDB at WriteBack.
    CAppResult CreateFolder(const std::string& name, std::uint32_t parentId,
                            std::uint32_t* newFolderId = nullptr);
    CAppResult RenameFolder(std::uint32_t folderId, const std::string& name);
    // Removes the folder and its subfolders; their files become unfiled (folder 0).
    CAppResult DeleteFolder(std::uint32_t folderId);
    CAppResult FileIntoFolder(std::uint32_t deviceId, std::uint32_t folderId);
    CAppResult AddRamDatabase(const CPalmDatabase& db);
    CAppResult AddCardFile(std::uint16_t slot, const std::string& cardPath,
                           std::span<const std::uint8_t> bytes);

    // The OrvaneDB record id of a file: by database name in RAM, by card path on a card.
    std::optional<std::uint32_t> FindFile(std::uint16_t storage, const std::string& key) const;

    // Writes OrvaneDB, PrefsDB and OVIconTemp as the operations left them, when they changed,
    // flushes what the run of requests wrote on a held device, and forgets OrvaneDB and
    // OVIconTemp, which the Sync Manager may change next.
    CAppResult WriteBack();

    // OrvaneDB records decoded by the operations so far: the work they cost.
    std::uint64_t RecordsDecoded() const;

private:
    // Runs an operation, turning refusals and file errors into results and refreshing
    // PrefsDB afterwards unless told not to (a chunk that does not complete a card install).
    CAppResult Run(const std::function<void()>& operation, bool refreshPrefs = true);
    void SetFolder(std::uint32_t deviceId, std::uint32_t folderId);
    // Moves the file of record id to storage and files it into folderId, marks the record
    // modified (even when the file was there already) and saves OrvaneDB.
    void MoveAndFile(COrvaneCatalog& catalog, std::uint32_t id, const COrvaneRecord& file,
                     std::uint16_t storage, std::uint32_t folderId) const;
    // Runs a move or delete of a file that OrvaneDB knows. When the request fails, the file stays
    // where it is and its record is given `kept` and marked modified: the desktop dropped the
    // file's entry when it sent the request, and reads the record back in the same HotSync.
    void ReportBackWhenRefused(std::uint32_t id, const COrvaneRecord& kept,
                               const std::function<void()>& request) const;
    // Brings OrvaneDB up to date with the files on the device and saves it; the RAM database
    // files that could not be read (and so are not in it), one message naming the file each.
    std::vector<std::string> Rescan();
    // Whether OrvaneDB, not read yet, lists the files as the stores list them now, so that a
    // rescan has nothing to change: on stores that read record by record, it keeps the
    // fingerprint of the files it listed when written. damaged gets the listing's problems.
    bool ListedAsCatalogued(std::vector<std::string>& damaged) const;
    // After a person added a file: Rescan, or on a held device a rescan at WriteBack, once for
    // all the files added.
    void RescanAfterAdding();
    // Brings the catalog up to date with the files on the device, as Rescan without saving;
    // the files it has no room for go into the request's result.
    void Reconcile(COrvaneCatalog& catalog, std::vector<std::string>* damaged = nullptr);
    // A file OrvaneDB has no room for, told in the result of the request that found it.
    void NoteLeftOut(const COrvaneRecord& file);
    // Reconciles unless the catalog lists the device's files as they are: on a held device from
    // the last reconcile until the Sync Manager is given the databases, as every operation in
    // between keeps OrvaneDB in step with the files it changes (one stopped by a file error
    // may not have, and ends it too).
    void ReconcileUnlessKnown(COrvaneCatalog& catalog);

    // OrvaneDB: the one kept while the device is held, else read now.
    COrvaneCatalog& Catalog() const;
    // Saves OrvaneDB now, or leaves it to WriteBack while the device is held.
    void SaveCatalog(COrvaneCatalog& catalog) const;
    // Drops the OrvaneDB kept, counting the records it decoded.
    void ForgetCatalog() const;

    const IHandheldStores& m_device;
    CCardInstall m_cardInstall;
    mutable std::optional<COrvaneCatalog> m_catalog; // see Catalog
    mutable std::uint64_t m_decodedEarlier = 0;      // by the catalogs forgotten
    bool m_bPrefsDue = false;                        // PrefsDB to be refreshed at WriteBack
    bool m_bFilesKnown = false;                      // see ReconcileUnlessKnown
    bool m_bRescanDue = false;                       // see RescanAfterAdding
    // OVIconTemp as the icon exports of a run of requests left it, on a held device: written
    // once, at WriteBack.
    std::optional<CPalmDatabase> m_iconTemp;
    std::vector<std::string> m_leftOut; // see NoteLeftOut
};
