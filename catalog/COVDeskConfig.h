#pragma once

#include <string>

#include "catalog/COVDeskConfigFields.h"

// The per-user settings record in ovdskc.dat: the handheld's memory and card figures that the
// conduit copies from the handheld, and the desktop program's view settings. Both programs
// read and write the same file, never at the same time. The stored fields are public, as the
// main frame, the installer and the conduit's preferences stage work on them directly.
class COVDeskConfig : public COVDeskConfigFields {
public:
    // Sets the construction values and loads the folder's ovdskc.dat (this class's Load, as a
    // constructor cannot reach an override). A damaged file throws CArchiveException naming it,
    // so no record exists that could save over it.
    explicit COVDeskConfig(std::string folder);
    virtual ~COVDeskConfig() = default;
    COVDeskConfig(const COVDeskConfig&) = delete;
    COVDeskConfig& operator=(const COVDeskConfig&) = delete;

    // Reads ovdskc.dat. False when it cannot be opened (the fields keep their values); an empty
    // file changes nothing and gives true; a damaged one throws CArchiveException and changes
    // nothing.
    virtual bool Load();
    // Replaces ovdskc.dat crash-safely with the whole record; false when it could not be
    // written, and the old file is then left as it was.
    virtual bool Save();

    std::string FilePath() const;

    // Tag of the handheld's preferences record, set by the conduit; not stored.
    std::string m_strDeviceTag;
    // The user data folder the record belongs to.
    std::string m_strFolder;
};
