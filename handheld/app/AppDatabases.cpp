#include "handheld/app/AppDatabases.h"

#include "palm/PalmDate.h"

namespace AppDatabases {

bool IsAppDatabase(const std::string& name) {
    return name == kCatalog || name == kFolders || name == kPrefs || name == kIconTemp;
}

CPalmDatabase LoadOrCreate(const CRamStore& ram, const std::string& name, bool* created) {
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
    db.m_dwType = kDataType;
    db.m_dwCreator = kAppCreator;
    return db;
}

} // namespace AppDatabases
