#pragma once

#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>

// Writes whose flush to disk is put off and then made once for all of them: a batch of many files
// costs one flush of each file system it wrote to (FlushFileSystemOf) instead of two flushes per
// file. Until Flush a reader still never sees part of a file, as each is renamed into place, but
// after a power cut a file may be old or missing; a process that is killed loses nothing.
class CDeferredFlush {
public:
    // ReplaceFileUnflushed, noted for Flush.
    void ReplaceFile(const std::string& path, std::string_view bytes, unsigned newFileMode = 0600);
    // A file changed some other way (written, renamed, removed): its folder is flushed with the
    // rest.
    void Note(const std::string& path);
    bool IsPending() const { return !m_pending.empty(); }
    // Flushes each file system noted since the last Flush, once. Throws std::system_error naming
    // a folder when a flush fails; what was not flushed stays noted.
    void Flush();

private:
    std::map<dev_t, std::string> m_pending; // a folder on each file system
};
