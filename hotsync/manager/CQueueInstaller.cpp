#include "hotsync/manager/CQueueInstaller.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "handheld/app/CFileScanner.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/manager/SessionReport.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "palm/CPalmFileError.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

std::string CQueueInstaller::Install(const std::string& path) const {
    if (!CFileScanner::IsPalmDatabaseName(fs::path(path).filename().string())) {
        return "not a Palm database file (.prc, .pdb, .pqa)";
    }
    try {
        const CPalmDatabase db = LoadPalmDatabaseFile(path);
        const std::optional<CRamDatabaseInfo> old = m_device.Ram().Find(db.m_strName);
        if (old && old->IsReadOnly()) {
            return "\"" + db.m_strName + "\" is in ROM";
        }
        std::error_code ec;
        const std::uint64_t size = fs::file_size(path, ec);
        if (size > m_device.RamFreeBytes(old ? old->m_qwSize : 0)) {
            return "not enough free memory on the handheld";
        }
        m_device.Ram().Save(db);
    } catch (const CPalmFileError& error) {
        return error.what();
    }
    return {};
}

std::vector<std::string> CQueueInstaller::Run() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(m_strQueue, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // A file still being written into the queue is the next HotSync's to install.
        if (it->is_regular_file(ec) && !IsTemporaryFileName(it->path().filename().string())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<fs::path, std::string>> outcomes; // each file, why it was not installed
    for (const fs::path& file : files) {
        outcomes.emplace_back(file, Install(file.string()));
    }
    // The databases are on the disk before their files leave the queue.
    std::string unflushed;
    try {
        m_device.FlushWrites();
    } catch (const CPalmFileError& error) {
        unflushed = error.what();
    }
    std::vector<std::string> kept;
    for (auto& [file, problem] : outcomes) {
        const std::string name = file.filename().string();
        if (problem.empty() && unflushed.empty()) {
            fs::remove(file, ec);
            ReportToUserAndLog("Installed " + name);
        } else {
            kept.push_back(name);
            ReportErrorToUserAndLog("Cannot install " + name + ": " +
                                    (problem.empty() ? unflushed : problem) +
                                    "; it stays queued for the next HotSync");
        }
    }
    return kept;
}
