#include "handheld/app/AppDatabases.h"

#include "palm/PalmDate.h"

namespace AppDatabases {

bool IsAppDatabase(const std::string& name) {
    return name == OrvaneApp::kOrvaneDb || name == OrvaneApp::kFolderDb ||
           name == OrvaneApp::kPrefsDb || name == OrvaneApp::kIconTempDb;
}

CPalmDatabase LoadOrCreate(const IRamDatabases& ram, const std::string& name, bool* created) {
    std::optional<CPalmDatabase> loaded = ram.Load(name);
    if (created != nullptr) {
        *created = !loaded;
    }
    if (loaded) {
        return std::move(*loaded);
    }
    CPalmDatabase db;
    db.m_strName = name;
    db.m_wAttributes = PalmDbAttr::kBackup;
    db.m_dwCreationDate = db.m_dwModificationDate = PalmDateNow();
    db.m_dwType = OrvaneApp::kDatabaseType;
    db.m_dwCreator = OrvaneApp::kCreator;
    return db;
}

} // namespace AppDatabases
