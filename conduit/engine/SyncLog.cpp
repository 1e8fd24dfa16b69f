#include "conduit/engine/SyncLog.h"

#include <cstdio>

#include "catalog/DataFile.h"

namespace {

std::string& LogPath() {
    static std::string path;
    return path;
}

} // namespace

void SyncLogStart(const std::string& folder) {
    LogPath() = DataFilePath(folder, "OVSyncLog.txt");
    if (std::FILE* file = std::fopen(LogPath().c_str(), "wb")) {
        std::fclose(file);
    }
}

void SyncLogLine(const std::string& text) {
    if (LogPath().empty()) {
        return;
    }
    std::FILE* file = std::fopen(LogPath().c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
}

const std::string& SyncLogPath() {
    return LogPath();
}

void SyncLogStop() {
    LogPath().clear();
}

CSyncLogSection::CSyncLogSection(std::string name) : m_name(std::move(name)) {
    SyncLogLine(m_name + ": Begin");
}

CSyncLogSection::~CSyncLogSection() {
    SyncLogLine(m_name + ": End");
}
