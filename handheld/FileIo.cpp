#include "handheld/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "handheld/CPalmFileError.h"

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// The descriptor of a temporary file that is removed unless it was renamed into place.
class CTempFileGuard {
public:
    explicit CTempFileGuard(const std::string& target) : m_path(target + ".tmp-XXXXXX") {
        m_fd = ::mkstemp(m_path.data());
    }
    ~CTempFileGuard() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_renamed) {
            ::unlink(m_path.c_str());
        }
    }
    CTempFileGuard(const CTempFileGuard&) = delete;
    CTempFileGuard& operator=(const CTempFileGuard&) = delete;

    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void MarkRenamed() { m_renamed = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw CPalmFileError(path, "cannot be opened: " + ErrnoText());
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + n > kMaxFileBytes) {
            std::fclose(file);
            throw CPalmFileError(path,
                                 "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        throw CPalmFileError(path, "cannot be read");
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    CTempFileGuard temp(path);
    if (temp.Fd() < 0) {
        throw CPalmFileError(path, "cannot be written: " + ErrnoText());
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temp.Fd(), 0666 & ~mask);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw CPalmFileError(path, "cannot be written: " + ErrnoText());
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(temp.Fd()) != 0 || temp.Close() != 0 ||
        ::rename(temp.Path().c_str(), path.c_str()) != 0) {
        throw CPalmFileError(path, "cannot be saved: " + ErrnoText());
    }
    temp.MarkRenamed();
}
