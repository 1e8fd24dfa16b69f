/*
 * Takes the lock through a descriptor of the folder; closing that descriptor in the destructor
 * lets it go.
 */
#include "platform/ipc/CFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

CFolderLock::CFolderLock(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open the folder " + folder);
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Another holder is no error: the object stays, with m_bHeld false.
        if (errno == EWOULDBLOCK) {
            return;
        }
        if (errno != EINTR) {
            // Saved first, as close may change errno; a throwing constructor runs no destructor,
            // hence the close here.
            const int error = errno;
            ::close(m_fd);
            throw std::system_error(error, std::generic_category(), "cannot lock " + folder);
        }
    }
    m_bHeld = true;
}

CFolderLock::~CFolderLock() {
    ::close(m_fd);
}
