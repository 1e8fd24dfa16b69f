/*
 * Opens a path, judges the file by its opened descriptor, and then hands out its bytes through
 * Read. A refusal does not throw: it leaves m_fd at -1 and a reason in m_strProblem, and both Read
 * and the destructor test m_fd before they use it.
 */
#include "platform/files/CRegularFileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file that is not a regular one is, for the message.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO (named pipe)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

} // namespace

CRegularFileReader::CRegularFileReader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_strProblem = std::string("cannot be opened: ") + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_strProblem = std::string("cannot be examined: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_strProblem = "is " + KindOf(info.st_mode) + ", not a file";
        ::close(fd);
        return;
    }
    // A regular file never blocks; the flag goes all the same, so reads are plain reads.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Set after the checks have passed; the returns above close the local descriptor themselves,
    // since the destructor would not see it.
    m_fd = fd;
    m_qwSize = static_cast<std::uint64_t>(info.st_size);
}

CRegularFileReader::~CRegularFileReader() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t CRegularFileReader::Read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < buffer.size()) {
        // A read may give less than asked: with a 10-byte buffer and 4 bytes got, the next call
        // asks for 6 at offset 4.
        const ssize_t got = ::read(m_fd, buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            m_strProblem = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        // End of file sets no problem, which tells it apart from a read error.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}
