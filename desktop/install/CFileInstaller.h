#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/COVDeskConfigFields.h"
#include "desktop/install/IInstallDialogs.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/CPendingInstallRoutes.h"
#include "platform/hotsync/InstallAide.h"

class CConverterPlugin;
class CConverterRegistry;
class CFileCatalog;
class CFileEntry;
class CPcLinkMap;
class CStorageNameIndex;

// Installs PC files onto the handheld at the next HotSync, each into the folder given, by one
// of three routes: the install aide's queue for RAM (and for an HS Flash card 1), a catalog
// record alone for a card (the conduit copies the file), or a converter plug-in. Every file
// installed gets a catalog record with OV_ENTRY_NEW, linked to its PC file. Also keeps the
// install aide's queue in step when a pending install is moved or deleted.
//
// An install on its own is saved at once. The installs of a batch (CBatch: a drop, the files
// picked, those of one command) are saved together when it ends, as a batch of moves is: their
// copies in the queue are flushed in one go, files.dat is saved once, and only then do the copies
// take their places in the queue. A batch cut short (killed) loses its installs and queues none
// of them.
//
// Made for one command or one drop (CDesktopSession::Installer), with the card kinds and names
// of the settings record as it is then. Records go to the open catalog (FileCatalog()); without
// one nothing is recorded. Results: 1 handled (installed, or skipped by the user's answer), 0
// nothing done, -1 no HotSync user known. User-interface thread only.
class CFileInstaller : public IPendingInstalls {
public:
    // The installs made while one lives form a batch; the last one to go saves them.
    class CBatch {
    public:
        explicit CBatch(CFileInstaller& installer);
        ~CBatch();
        CBatch(const CBatch&) = delete;
        CBatch& operator=(const CBatch&) = delete;
        // Saves the batch's installs now; false when files.dat or the queue could not be
        // written.
        bool End();

    private:
        CFileInstaller* m_pInstaller;
    };

    // The queue names the HotSync user (empty: none known). The registry and the link map may
    // be absent; the queue, the dialogs, the registry and the link map must outlive the
    // installer. The copies of saved installs that a killed installer left under temporary
    // names in the queue take their places.
    CFileInstaller(const COVDeskConfigFields& settings, CPendingInstallQueue& queue,
                   IInstallDialogs& dialogs, CConverterRegistry* registry, CPcLinkMap* links);
    ~CFileInstaller() override;
    // Its routes refer to its queue.
    CFileInstaller(const CFileInstaller&) = delete;
    CFileInstaller& operator=(const CFileInstaller&) = delete;

    // The Install File command: asks for files and installs them into the folder; the last
    // non-zero result, 0 when the user cancelled or nothing was done.
    int InstallFiles(std::uint32_t folderId);
    // InstallFile for each path in turn (a drop, the files picked), as one batch; the last
    // non-zero result. The link map is written once, at the end.
    int InstallEach(std::uint32_t folderId, const std::vector<std::string>& paths);
    // One file: through a converter when it is not a Palm file and one takes it, else direct.
    int InstallFile(std::uint32_t folderId, const std::string& path);
    int InstallViaConverter(const std::string& path);
    int InstallDirect(const std::string& path);

    // A new catalog record for the installed file in the installer's folder, linked to the PC
    // path; an empty name is the database's for a Palm file bound for RAM (when its header
    // tells), else made from the path. None without an open catalog.
    CFileEntry* RecordInstall(const std::string& path, int destination, std::uint32_t creator,
                              std::uint32_t type, const std::string& name);
    // The storage (0 RAM, 1 or 2 a card) of the last record RecordInstall made: where a
    // converter that cannot place its output on a card sends a file bound for a card.
    std::uint16_t LastRecordedStorage() const { return m_wLastStorage; }
    // False when a file of that name is already on the destination and the user said No.
    bool ConfirmReinstall(const std::string& path, int destination);

    int RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) override;
    int WithdrawPendingInstall(const CFileEntry& entry) override;
    bool TakesRamRoute(std::uint16_t storage) const override;

    // The lines of "Select Destination Memory" for the settings record read.
    std::vector<SMemoryLine> MemoryLines() const;

private:
    // "Select Destination Memory", starting on the preselected memory: 0 without asking when
    // the handheld has no card 1.
    std::optional<int> SelectDestination(const std::string& path, int preselected);
    // Where a direct install of the file starts: the first memory that can take it (a card
    // for a file that RAM refuses), RAM when none can.
    int DirectDestinationFor(const std::string& path) const;
    // The converter for the extension, after offering to install one; none for the direct
    // route. `handled` is set when the user cancelled the install altogether.
    CConverterPlugin* ConverterFor(const std::string& extension, bool& handled);
    int Convert(CConverterPlugin& converter, const std::string& path, const std::string& extension);
    // Whether a file of that name (or, for RAM, the database's name) is on the destination:
    // asked of a name index in a batch, made on the first question, so that the batch walks the
    // catalog once.
    bool IsInstalledAlready(CFileCatalog& catalog, const std::string& path,
                            const std::optional<std::string>& database, int destination);
    // An install was recorded: saved now, or at the end of the batch.
    void NoteRecorded(bool saveNow);
    // Saves files.dat, then puts the queued copies in place; false when either failed.
    bool SaveInstalls();
    // Whether a file name in the queue is that of a pending install of the catalog that took
    // the RAM route.
    std::function<bool(const std::string&)> SavedQueueNames() const;
    // The routes of the open catalog's pending installs, read on the first install that asks.
    CPendingInstallRoutes& Routes();

    std::uint32_t m_dwFolderId = 0;
    COVDeskConfigFields m_config;
    std::string m_strUserName;
    IInstallDialogs& m_dialogs;
    CConverterRegistry* m_pRegistry;
    CPcLinkMap* m_pLinks;
    CPendingInstallQueue& m_queue;
    CInstallQueueBatch m_queueCopies;
    std::unique_ptr<CStorageNameIndex> m_names; // in a batch, from its first question
    int m_nBatches = 0;                         // CBatch objects alive
    int m_nUnsaved = 0;                         // installs since the last save
    bool m_bSaved = true;                       // whether the saves of the batch so far succeeded
    std::optional<CPendingInstallRoutes> m_routes;
    std::uint16_t m_wLastStorage = 0;
};

// The name a record of an installed file gets when the converter gave none: PendingInstallName
// (`queued`: the destination takes the install aide's queue). A name for a card is a plain file
// name in any case: no "/" and no NUL.
std::string InstalledEntryName(const std::string& path, int destination, bool queued,
                               std::string name);
