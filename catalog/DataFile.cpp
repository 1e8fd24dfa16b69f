#include "catalog/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor and removes the temporary file unless the save went through.
class CTemporaryFile {
public:
    explicit CTemporaryFile(std::string pathTemplate) : m_path(std::move(pathTemplate)) {
        m_fd = ::mkstemp(m_path.data());
    }
    ~CTemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_kept) {
            ::unlink(m_path.c_str());
        }
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    bool WriteAll(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool FlushAndClose() {
        const bool synced = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return synced && closed;
    }
    bool RenameTo(const std::string& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            return false;
        }
        m_kept = true;
        return true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_kept = false;
};

// New files get the permissions a plain create would give them (0666 less the umask); mkstemp
// alone would make them private to the owner.
void GiveCreatedFileMode(const std::string& temporaryPath, const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        ::chmod(temporaryPath.c_str(), existing.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporaryPath.c_str(), 0666 & ~mask);
}

} // namespace

std::string DataFilePath(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || folder.back() == '/') {
        return folder + fileName;
    }
    return folder + '/' + fileName;
}

std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::vector<std::uint8_t> bytes;
    bool failed = ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    if (!failed) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done); // the file may have shrunk meanwhile
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteDataFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    CTemporaryFile temporary(path + ".XXXXXX");
    if (!temporary.IsOpen()) {
        return false;
    }
    GiveCreatedFileMode(temporary.Path(), path);
    return temporary.WriteAll(bytes) && temporary.FlushAndClose() && temporary.RenameTo(path);
}
