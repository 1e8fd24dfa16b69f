#include "catalog/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "catalog/Archive.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/CDeferredFlush.h"

std::string DataFilePath(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || folder.back() == '/') {
        return folder + fileName;
    }
    return folder + '/' + fileName;
}

namespace {

// The file's bytes, or nothing with error set to the reason (an errno value; EINVAL for a
// path that is not a regular file).
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    struct stat info {};
    std::vector<std::uint8_t> bytes;
    error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error = n < 0 ? errno : 0;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done); // the file may have shrunk meanwhile
    }
    ::close(fd);
    if (error != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::string& path) {
    int error = 0;
    return ReadBytes(path, error);
}

std::optional<std::vector<std::uint8_t>> ReadStoreFile(const std::string& path) {
    int error = 0;
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, error);
    if (!bytes && error != ENOENT && error != ENOTDIR) {
        throw CArchiveException(path, std::string("cannot be read: ") + std::strerror(error));
    }
    return bytes;
}

bool WriteDataFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                             CDeferredFlush* deferred) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    try {
        if (deferred == nullptr) {
            ReplaceFileIfChanged(path, text);
        } else if (!FileHoldsBytes(path, text)) {
            deferred->ReplaceFile(path, text);
        }
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
