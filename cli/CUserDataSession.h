#pragma once

#include <memory>
#include <string>

#include "cli/CUserDataLock.h"

class CFileCatalog;
class CFolderTree;
class COVDeskConfig;

// Whose data an orvane command changes: a HotSync user by name, or a user data folder given
// directly (no HotSync user is then known, so nothing reaches the install aide's queue).
struct SUserDataTarget {
    std::string user;
    std::string data;
};

// One orvane command that changes a user's data: holds CUserDataLock for its run, opens the
// process-wide catalog (FileCatalog() reaches it, as in the desktop program) and the settings
// record, and the folder tree on demand. The command's batches save what they change; the
// session never writes on its own, so a command that fails half-way leaves the files as the
// last completed batch wrote them.
class CUserDataSession {
public:
    // Throws CCommandFailure when the desktop program or a HotSync runs, the user is unknown,
    // or the user's files are missing or damaged.
    explicit CUserDataSession(const SUserDataTarget& target);
    ~CUserDataSession();
    CUserDataSession(const CUserDataSession&) = delete;
    CUserDataSession& operator=(const CUserDataSession&) = delete;

    const std::string& DataFolder() const { return m_strDataFolder; }
    // Empty with a data folder given directly.
    const std::string& UserName() const { return m_strUserName; }

    CFileCatalog& Catalog() { return *m_catalog; }
    COVDeskConfig& Settings() { return *m_settings; }
    // Read from folder.dat on the first call; not written back.
    const CFolderTree& Folders();

    // Saves the settings record; throws CCommandFailure naming the file when it cannot.
    void SaveSettings();
    // Throws CCommandFailure naming files.dat when a batch could not save it.
    void CheckCatalogSaved(bool saved) const;

private:
    static void ReleaseUnsaved();

    CUserDataLock m_lock;
    std::string m_strUserName;
    std::string m_strDataFolder;
    CFileCatalog* m_catalog = nullptr;
    std::unique_ptr<COVDeskConfig> m_settings;
    std::unique_ptr<CFolderTree> m_folders;
};
