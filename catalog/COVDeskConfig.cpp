#include "catalog/COVDeskConfig.h"

#include "catalog/DataFile.h"
#include "catalog/OVDeskConfigFormat.h"

COVDeskConfig::COVDeskConfig(std::string folder) : m_strFolder(std::move(folder)) {
    COVDeskConfig::Load();
}

std::string COVDeskConfig::FilePath() const {
    return DataFilePath(m_strFolder, "ovdskc.dat");
}

bool COVDeskConfig::Load() {
    const std::string path = FilePath();
    const auto bytes = ReadDataFile(path);
    if (!bytes) {
        return false;
    }
    if (!bytes->empty()) {
        ReadOvdskcDat(*bytes, path, *this);
    }
    return true;
}

bool COVDeskConfig::Save() {
    return WriteDataFileAtomically(FilePath(), WriteOvdskcDat(*this));
}
