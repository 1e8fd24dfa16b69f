#pragma once

#include <string>

#include "cli/CUserDataLock.h"
#include "desktop/session/CDesktopSession.h"

class CFileCatalog;
class CFolderTree;
class COVDeskConfig;

// Whose data an orvane command changes: a HotSync user by name, or a user data folder given
// directly (no HotSync user is then known, so nothing reaches the install aide's queue).
struct SUserDataTarget {
    std::string user;
    std::string data;
};

// One orvane command that changes a user's data: holds CUserDataLock for its run and the user's
// desktop session with the catalog and the settings record open, and the folder tree on demand.
// The command's batches save what they change; the session never writes on its own, so a
// command that fails half-way leaves the files as the last completed batch wrote them.
class CUserDataSession {
public:
    // Throws CCommandFailure when the desktop program or a HotSync runs, the user is unknown,
    // or the user's files are missing or damaged.
    explicit CUserDataSession(const SUserDataTarget& target);

    CDesktopSession& Session() { return m_session; }
    const std::string& DataFolder() const { return m_session.DataFolder(); }
    // Empty with a data folder given directly.
    const std::string& UserName() const { return m_session.UserName(); }

    CFileCatalog& Catalog() { return *m_session.Catalog(); }
    COVDeskConfig& Settings() { return *m_session.Settings(); }
    // Read from folder.dat on the first call; not written back.
    const CFolderTree& Folders();

    // Throws CCommandFailure naming files.dat when a batch could not save it, or ovdskc.dat
    // when its free figures could not be saved.
    void CheckSaved(bool catalogSaved) const;

private:
    CUserDataLock m_lock;
    CDesktopSession m_session;
    bool m_bSettingsUnsaved = false;
};
