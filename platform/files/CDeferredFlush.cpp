/*
 * Keeps one folder per device number, so many noted paths on one file system end in a single
 * flush.
 */
#include "platform/files/CDeferredFlush.h"

#include <sys/stat.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderFiles.h"

void CDeferredFlush::ReplaceFile(const std::string& path, std::string_view bytes,
                                 unsigned newFileMode) {
    ReplaceFileUnflushed(path, bytes, newFileMode);
    Note(path);
}

void CDeferredFlush::Note(const std::string& path) {
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        m_pending.try_emplace(info.st_dev, folder);
    }
}

void CDeferredFlush::Flush() {
    while (!m_pending.empty()) {
        FlushFileSystemOf(m_pending.begin()->second);
        // Erased once its flush has returned, so a throw keeps this entry for the next call.
        m_pending.erase(m_pending.begin());
    }
}
