/*
 * Sends one queued PC file to a card on the handheld, reading a chunk, sending it and checking the
 * answer before reading the next. One block object is reused: storage, folder and name are set
 * once per file, data and last-chunk flag once per chunk. Every failure ends in NotInstalled,
 * which logs the reason and hands it back as the outcome's problem.
 */
#include "conduit/stages/CCardInstaller.h"

#include <algorithm>
#include <cstdio>

#include "conduit/engine/SyncLog.h"
#include "platform/files/CRegularFileReader.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResultText(SyncResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", result);
    return text;
}

// The install ends without the file on the card: a sync-log line says why.
CCardInstaller::SOutcome NotInstalled(const std::string& path, const std::string& problem,
                                      SyncResult result = kSyncOk) {
    SyncLogLine("InstallToVFS: " + path + ": " + problem + "; not installed");
    return {result, problem};
}

} // namespace

CCardInstaller::SOutcome CCardInstaller::Install(const CFileEntry& entry) {
    const std::string& path = entry.m_strPath;
    CRegularFileReader file(path);
    if (!file.IsOpen()) {
        return NotInstalled(path, "it " + file.Problem());
    }
    const std::uint64_t length = file.Size();
    SyncLogLine("InstallToVFS: " + path + "; Len: " + std::to_string(length));

    m_chunk.m_wStorage = entry.m_wStorage;
    m_chunk.m_dwFolderId = entry.m_dwFolderId;
    m_chunk.m_strName = FileNameOf(path);
    if (m_chunk.NameIsCut()) {
        SyncLogLine("InstallToVFS: " + path + ": file name cut to 255 bytes");
    }
    // A file of 70,000 bytes goes out as 32,000, 32,000 and 6,000: remaining is 70,000, 38,000 and
    // 6,000, and the last-chunk flag is set on the third pass only. With exactly 64,000 the second
    // chunk is the last, so no empty chunk follows.
    std::uint64_t remaining = length;
    while (remaining > 0) {
        const auto chunk = static_cast<std::size_t>(
            std::min<std::uint64_t>(remaining, CCardChunkBlock::kDataSize));
        m_chunk.m_data.resize(chunk);
        const std::size_t count = file.Read(m_chunk.m_data);
        if (count < chunk) {
            const std::string why = file.Problem().empty() ? "" : " (it " + file.Problem() + ")";
            return NotInstalled(path, "its read ended after " +
                                          std::to_string(length - remaining + count) + " of " +
                                          std::to_string(length) + " bytes" + why);
        }
        m_chunk.m_bLastChunk = remaining <= CCardChunkBlock::kDataSize;
        const SyncResult result = m_app.Call(AppAction::kInstallCardFilesVfs, m_chunk.Build());
        // Only a device error is passed on as a result. Other refusals answer kSyncOk with a
        // problem text, which lets CFileSync set this one file aside and go on.
        if (result != kSyncOk) {
            return NotInstalled(path,
                                "the handheld refused the chunk at byte " +
                                    std::to_string(length - remaining) + " (" + ResultText(result) +
                                    ")",
                                result == kSyncErrDevice ? result : kSyncOk);
        }
        remaining -= count;
    }
    return {};
}
