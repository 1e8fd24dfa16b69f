#include "catalog/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/AtomicFile.h"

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
    try {
        ReplaceFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
