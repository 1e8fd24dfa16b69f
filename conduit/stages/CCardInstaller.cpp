/*
 * Sends one PC file to a card as a series of equally sized blocks. Install opens the file at its
 * end to learn the length, fills the block's constant fields once, then reads, marks and sends
 * chunk after chunk. Only a device error is handed back; the other endings return kSyncOk, so the
 * caller treats the entry as finished.
 */
#include "conduit/stages/CCardInstaller.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "conduit/engine/SyncLog.h"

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

} // namespace

SyncResult CCardInstaller::Install(const CFileEntry& entry) {
    const std::string& path = entry.m_strPath;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        SyncLogLine("InstallToVFS: " + path + ": cannot be opened; not installed");
        return kSyncOk;
    }
    const std::streamoff length = file.tellg();
    file.seekg(0);
    SyncLogLine("InstallToVFS: " + path + "; Len: " + std::to_string(length));

    const std::string name = FileNameOf(path);
    if (m_block.SetFile(entry.m_wStorage, entry.m_dwFolderId, name)) {
        SyncLogLine("InstallToVFS: " + path + ": file name cut to 255 bytes");
    }
    std::streamoff remaining = length;
    while (remaining > 0) {
        // With <=, a file of exactly 32,000 bytes is one chunk that carries the flag. For 70,000
        // bytes, remaining is 70,000, 38,000 and 6,000, and last is true only on the third.
        const bool last = remaining <= static_cast<std::streamoff>(CCardInstallBlock::kChunkSize);
        const auto chunk = static_cast<std::streamsize>(
            std::min<std::streamoff>(remaining, CCardInstallBlock::kChunkSize));
        file.read(reinterpret_cast<char*>(m_block.Data().data()), chunk);
        const std::streamsize count = file.gcount();
        // Checked before the call, so a short chunk never goes out. length - remaining is what the
        // earlier chunks carried; adding count gives the bytes read.
        if (count < chunk) {
            SyncLogLine("InstallToVFS: " + path + ": read ended after " +
                        std::to_string(length - remaining + count) + " of " +
                        std::to_string(length) + " bytes; transfer ended");
            return kSyncOk;
        }
        m_block.SetChunk(static_cast<std::uint32_t>(count), last);
        const SyncResult result = m_app.Call(CRemoteCaller::kInstallCardFilesVfs, m_block.Bytes());
        if (result != kSyncOk) {
            SyncLogLine("InstallToVFS: " + path + ": the handheld refused the chunk at byte " +
                        std::to_string(length - remaining) + " (" + ResultText(result) +
                        "); not installed");
            return result == kSyncErrDevice ? result : kSyncOk;
        }
        remaining -= count;
    }
    return kSyncOk;
}
