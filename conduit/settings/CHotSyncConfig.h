#pragma once

#include <string>

#include "conduit/settings/HotSyncConfigFormat.h"

// The conduit's options in ovhsc.dat in the user data folder: whether to ask before each sync
// stage, and which side wins when the folder tree or a file record changed on both sides.
class CHotSyncConfig : public HotSyncConfigFields {
public:
    // Sets the defaults (all 0) and loads the folder's ovhsc.dat. A damaged file throws
    // CArchiveException naming it, so no object exists that could save over it.
    explicit CHotSyncConfig(std::string folder);
    CHotSyncConfig(const CHotSyncConfig&) = delete;
    CHotSyncConfig& operator=(const CHotSyncConfig&) = delete;

    // Reads ovhsc.dat: false when it cannot be opened (the options keep their values); an empty
    // file changes nothing and gives true.
    bool Load();
    // Replaces ovhsc.dat crash-safely, creating the folder when it does not exist yet; false
    // when it could not be written (the old file is left as it was).
    bool Save();

    std::string FilePath() const;
    const std::string& Folder() const { return m_strFolder; }

private:
    std::string m_strFolder;
};
