#include "platform/files/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/files/FolderFiles.h"

namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ThrowFileError("cannot write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::uint64_t g_flushes = 0;

int CountedFsync(int fd) {
    ++g_flushes;
    return ::fsync(fd);
}

// The rename itself is made durable by flushing the folder; a failure here is not fatal, the
// new content is already in place.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        CountedFsync(fd);
        ::close(fd);
    }
}

// Removes the temporary file unless it was renamed into place. Failures name the file being
// replaced: the temporary one is ours, not the user's.
class CPendingReplacement {
public:
    // The file is created with `createMode` less the umask, as open() creates files.
    CPendingReplacement(const std::string& target, mode_t createMode) : m_target(target) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = NewTemporaryPathFor(target);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
            if (m_fd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (m_fd < 0) {
            ThrowFileError("cannot create a temporary file for", target);
        }
    }
    ~CPendingReplacement() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_renamed) {
            ::unlink(m_path.c_str());
        }
    }
    CPendingReplacement(const CPendingReplacement&) = delete;
    CPendingReplacement& operator=(const CPendingReplacement&) = delete;

    // An existing file's mode carries over to its new content.
    void KeepMode(mode_t mode) {
        if (::fchmod(m_fd, mode) != 0) {
            ThrowFileError("cannot set the mode of", m_target);
        }
    }

    void Commit(std::string_view bytes, bool flush) {
        WriteAll(m_fd, bytes, m_target);
        if (flush && CountedFsync(m_fd) != 0) {
            ThrowFileError("cannot flush", m_target);
        }
        Close();
        RenameOver(m_path, m_target);
        m_renamed = true;
    }

    // Writes the bytes and hands the file over to the caller, who renames or removes it.
    std::string Keep(std::string_view bytes) {
        WriteAll(m_fd, bytes, m_target);
        Close();
        m_renamed = true;
        return m_path;
    }

private:
    void Close() {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            ThrowFileError("cannot close", m_target);
        }
    }

    std::string m_target;
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return false;
        }
        ThrowFileError("cannot open", path);
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), "cannot read " + path);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

bool FileHoldsBytes(const std::string& path, std::string_view bytes) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
        static_cast<std::uint64_t>(existing.st_size) != bytes.size()) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[65536];
    bool same = true;
    while (same) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            same = got == 0 && bytes.empty();
            break;
        }
        const auto size = static_cast<std::size_t>(got);
        same = size <= bytes.size() && std::memcmp(buffer, bytes.data(), size) == 0;
        bytes.remove_prefix(std::min(size, bytes.size()));
    }
    ::close(fd);
    return same;
}

bool ReplaceFileIfChanged(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    if (FileHoldsBytes(path, bytes)) {
        return false;
    }
    ReplaceFileAtomically(path, bytes, newFileMode);
    return true;
}

void RenameOver(const std::string& from, const std::string& target) {
    if (::rename(from.c_str(), target.c_str()) != 0) {
        ThrowFileError("cannot replace", target);
    }
}

void FlushFileSystemOf(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ThrowFileError("cannot open", folder);
    }
    ++g_flushes;
    const bool flushed = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!flushed) {
        throw std::system_error(error, std::generic_category(), "cannot flush " + folder);
    }
}

std::uint64_t FileFlushesMade() {
    return g_flushes;
}

namespace {

// The temporary file of a replacement of `path`, with the mode it is to have: that of the file
// it replaces, else `newFileMode` less the umask.
std::unique_ptr<CPendingReplacement> ReplacementOf(const std::string& path, unsigned newFileMode) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    auto replacement =
        std::make_unique<CPendingReplacement>(path, static_cast<mode_t>(newFileMode));
    if (exists) {
        replacement->KeepMode(existing.st_mode & 07777);
    }
    return replacement;
}

void ReplaceFile(const std::string& path, std::string_view bytes, unsigned newFileMode,
                 bool flush) {
    ReplacementOf(path, newFileMode)->Commit(bytes, flush);
    if (flush) {
        SyncFolder(FolderOf(path));
    }
}

// Where a chain of symlinks ends, as open() follows it: the path itself when it is no symlink,
// and the last target when that does not exist (open() with O_CREAT makes it there).
std::string FollowSymlinks(const std::string& path) {
    constexpr int kMostLinks = 40; // as the kernel allows before ELOOP
    std::string current = path;
    for (int link = 0; link < kMostLinks; ++link) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            ThrowFileError("cannot read the symbolic link", current);
        }
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    errno = ELOOP;
    ThrowFileError("cannot follow the symbolic links of", path);
}

void WriteThrough(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        ThrowFileError("cannot open", path);
    }
    try {
        WriteAll(fd, bytes, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) {
        ThrowFileError("cannot close", path);
    }
}

} // namespace

std::string WriteReplacementOf(const std::string& path, std::string_view bytes,
                               unsigned newFileMode) {
    return ReplacementOf(path, newFileMode)->Keep(bytes);
}

void SaveUserFile(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    const std::string file = FollowSymlinks(path);
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        WriteThrough(file, bytes);
        return;
    }
    ReplaceFileAtomically(file, bytes, newFileMode);
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    ReplaceFile(path, bytes, newFileMode, true);
}

void ReplaceFileUnflushed(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    ReplaceFile(path, bytes, newFileMode, false);
}
