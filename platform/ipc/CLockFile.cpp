#include "platform/ipc/CLockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

int FlockOperation(CLockFile::EMode mode) {
    return mode == CLockFile::EMode::Exclusive ? LOCK_EX : LOCK_SH;
}

} // namespace

CLockFile::CLockFile(std::string path) : m_path(std::move(path)) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open lock file " + m_path);
    }
}

CLockFile::~CLockFile() {
    ::close(m_fd);
}

void CLockFile::Lock(EMode mode) {
    while (::flock(m_fd, FlockOperation(mode)) != 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot lock " + m_path);
        }
    }
}

bool CLockFile::TryLock(EMode mode) {
    while (::flock(m_fd, FlockOperation(mode) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return false;
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot lock " + m_path);
        }
    }
    return true;
}

void CLockFile::Unlock() {
    ::flock(m_fd, LOCK_UN);
}

void CLockFile::WriteContent(std::string_view content) {
    if (::ftruncate(m_fd, 0) == 0 && !content.empty()) {
        (void)!::pwrite(m_fd, content.data(), content.size(), 0);
    }
}

std::string CLockFile::ReadContent() const {
    char buffer[1024];
    const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}
