#include "platform/files/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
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

// What a temporary file's suffix is made of, as mkstemp makes it (ASCII, whatever the locale).
constexpr std::string_view kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
    std::string suffix(kTemporarySuffixLength, ' ');
    for (char& c : suffix) {
        c = kSuffixLetters[pick(generator)];
    }
    return suffix;
}

// Removes the temporary file unless it was renamed into place.
class CPendingReplacement {
public:
    // The file is created with `createMode` less the umask, as open() creates files.
    CPendingReplacement(const std::string& target, mode_t createMode) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = TemporaryPathFor(target, RandomSuffix());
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
            ThrowFileError("cannot set the mode of", m_path);
        }
    }

    void Commit(std::string_view bytes, const std::string& target, bool flush) {
        WriteAll(m_fd, bytes, m_path);
        if (flush && CountedFsync(m_fd) != 0) {
            ThrowFileError("cannot flush", m_path);
        }
        Close();
        RenameOver(m_path, target);
        m_renamed = true;
    }

    // Writes the bytes and hands the file over to the caller, who renames or removes it.
    std::string Keep(std::string_view bytes) {
        WriteAll(m_fd, bytes, m_path);
        Close();
        m_renamed = true;
        return m_path;
    }

private:
    void Close() {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            ThrowFileError("cannot close", m_path);
        }
    }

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

std::string TemporaryPathFor(const std::string& path, const std::string& suffix) {
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    if (path.size() - nameStart + 1 + suffix.size() <= NAME_MAX) {
        return path + "." + suffix;
    }
    return path.substr(0, nameStart) + kShortTemporaryPrefix + suffix;
}

namespace {

bool IsTemporarySuffix(std::string_view suffix) {
    return suffix.size() == kTemporarySuffixLength &&
           suffix.find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

// Whether the file name is that of a temporary file: of `target` when given, else of any file
// with an extension.
bool IsTemporaryName(const std::string& name, const std::string& target) {
    if (name.size() <= kTemporarySuffixLength + 1 ||
        name[name.size() - kTemporarySuffixLength - 1] != '.' ||
        !IsTemporarySuffix(std::string_view(name).substr(name.size() - kTemporarySuffixLength))) {
        return false;
    }
    const std::string base = name.substr(0, name.size() - kTemporarySuffixLength - 1);
    if (!target.empty()) {
        return base == target;
    }
    return base + "." == kShortTemporaryPrefix || base.find('.', 1) != std::string::npos;
}

} // namespace

std::size_t RemoveStaleTemporaryFilesOf(const std::string& path) {
    const std::string target = path.substr(path.rfind('/') + 1);
    return RemoveFilesWhere(FolderOfPath(path),
                            [&](const std::string& name) { return IsTemporaryName(name, target); });
}

bool IsTemporaryFileName(const std::string& name) {
    return IsTemporaryName(name, {});
}

std::size_t RemoveStaleTemporaryFiles(const std::string& folder) {
    return RemoveFilesWhere(folder, IsTemporaryFileName);
}

void RenameOver(const std::string& from, const std::string& target) {
    if (::rename(from.c_str(), target.c_str()) != 0) {
        ThrowFileError("cannot replace", target);
    }
}

std::uint64_t FileFlushesMade() {
    return g_flushes;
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
    ReplacementOf(path, newFileMode)->Commit(bytes, path, flush);
    if (flush) {
        SyncFolder(FolderOfPath(path));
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
        current = target.front() == '/' ? target : FolderOfPath(current) + "/" + target;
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
