/*
 * Loads the options on construction and writes them back only in Save, so a change made in memory
 * is lost unless Save is called.
 */
#include "conduit/settings/CHotSyncConfig.h"

#include <filesystem>
#include <system_error>

#include "catalog/DataFile.h"

CHotSyncConfig::CHotSyncConfig(std::string folder) : m_strFolder(std::move(folder)) {
    Load();
}

std::string CHotSyncConfig::FilePath() const {
    return DataFilePath(m_strFolder, "ovhsc.dat");
}

bool CHotSyncConfig::Load() {
    const auto bytes = ReadDataFile(FilePath());
    if (!bytes) {
        return false;
    }
    if (!bytes->empty()) {
        ReadOvhscDat(*bytes, FilePath(), *this);
    }
    return true;
}

bool CHotSyncConfig::Save() {
    std::error_code error;
    // The error code keeps this call from throwing; a folder that cannot be created shows up as a
    // failed write below.
    std::filesystem::create_directories(m_strFolder, error);
    return WriteDataFileAtomically(FilePath(), WriteOvhscDat(*this));
}
