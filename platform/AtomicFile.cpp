#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is made durable by flushing the folder; a failure here is not fatal, the
// new content is already in place.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the temporary file unless it was renamed into place.
class CPendingReplacement {
public:
    explicit CPendingReplacement(const std::string& target) : m_path(target + ".XXXXXX") {
        m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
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

    void Commit(std::string_view bytes, mode_t mode, const std::string& target) {
        if (::fchmod(m_fd, mode) != 0) {
            ThrowFileError("cannot set the mode of", m_path);
        }
        WriteAll(m_fd, bytes, m_path);
        if (::fsync(m_fd) != 0) {
            ThrowFileError("cannot flush", m_path);
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            ThrowFileError("cannot close", m_path);
        }
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            ThrowFileError("cannot replace", target);
        }
        m_renamed = true;
    }

private:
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

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    struct stat existing {};
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode;
    CPendingReplacement replacement(path);
    replacement.Commit(bytes, mode, path);
    SyncFolder(FolderOf(path));
}
