#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/COVDeskConfigFields.h"
#include "desktop/install/IInstallDialogs.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/CPendingInstallRoutes.h"

class CConverterPlugin;
class CConverterRegistry;
class CFileEntry;
class CPcLinkMap;

// Installs PC files onto the handheld at the next HotSync, each into the folder given, by one
// of three routes: the install aide's queue for RAM (and for an HS Flash card 1), a catalog
// record alone for a card (the conduit copies the file), or a converter plug-in. Every file
// installed gets a catalog record with OV_ENTRY_NEW, saved at once, linked to its PC file.
// Also keeps the install aide's queue in step when a pending install is moved or deleted.
//
// Made for one command or one drop; it reads the settings record (card kinds and names) when
// it is made. Records go to the open catalog (FileCatalog()); without one nothing is recorded.
// Results: 1 handled (installed, or skipped by the user's answer), 0 nothing done, -1 no
// HotSync user known. User-interface thread only.
class CFileInstaller : public IPendingInstalls {
public:
    // The registry and the link map may be absent; all three must outlive the installer. An
    // empty user name means that no HotSync user is known.
    CFileInstaller(const std::string& userDataFolder, std::string userName,
                   IInstallDialogs& dialogs, CConverterRegistry* registry, CPcLinkMap* links);
    // Its routes refer to its queue.
    CFileInstaller(const CFileInstaller&) = delete;
    CFileInstaller& operator=(const CFileInstaller&) = delete;

    // The Install File command: asks for files and installs them into the folder; the last
    // non-zero result, 0 when the user cancelled or nothing was done.
    int InstallFiles(std::uint32_t folderId);
    // InstallFile for each path in turn (a drop, the files picked); the last non-zero result.
    // The link map is written once, at the end.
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
    // The routes of the open catalog's pending installs, read on the first install that asks.
    CPendingInstallRoutes& Routes();

    std::uint32_t m_dwFolderId = 0;
    COVDeskConfigFields m_config;
    std::string m_strUserName;
    IInstallDialogs& m_dialogs;
    CConverterRegistry* m_pRegistry;
    CPcLinkMap* m_pLinks;
    CPendingInstallQueue m_queue;
    std::optional<CPendingInstallRoutes> m_routes;
};

// The name a record of an installed file gets when the converter gave none: PendingInstallName
// (`queued`: the destination takes the install aide's queue). A name for a card is a plain file
// name in any case: no "/" and no NUL.
std::string InstalledEntryName(const std::string& path, int destination, bool queued,
                               std::string name);
