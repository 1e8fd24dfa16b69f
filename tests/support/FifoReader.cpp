#include "tests/support/FifoReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

CFifoReader::CFifoReader(std::string path) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the FIFO " + m_path);
    }
    // Read and write: opening a FIFO so never waits for the other end.
    m_holdingFd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_holdingFd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open the FIFO " + m_path);
    }
    const int readFd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (readFd < 0) {
        ::close(m_holdingFd);
        throw std::system_error(errno, std::generic_category(), "cannot read the FIFO " + m_path);
    }
    m_reader = std::thread([this, readFd] {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(readFd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            m_bytes.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(readFd);
    });
}

CFifoReader::~CFifoReader() {
    Collected();
}

std::string CFifoReader::Collected() {
    if (m_holdingFd >= 0) {
        // The last writer gone, the reader sees the end of what was sent.
        ::close(m_holdingFd);
        m_holdingFd = -1;
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
    return m_bytes;
}
