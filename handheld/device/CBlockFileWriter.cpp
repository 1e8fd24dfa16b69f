#include "handheld/device/CBlockFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"

CBlockFileWriter::CBlockFileWriter(CBlockFileWriter&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_held(std::move(other.m_held)) {}

CBlockFileWriter& CBlockFileWriter::operator=(CBlockFileWriter&& other) noexcept {
    if (this != &other) {
        Abandon();
        m_fd = std::exchange(other.m_fd, -1);
        m_held = std::move(other.m_held);
    }
    return *this;
}

void CBlockFileWriter::Abandon() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_held.clear();
}

bool CBlockFileWriter::Open(const std::string& path) {
    Abandon();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kSharedFileMode);
    m_held.reserve(kBlockSize);
    return m_fd >= 0;
}

bool CBlockFileWriter::Append(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), kBlockSize - m_held.size());
        m_held.insert(m_held.end(), bytes.begin(), bytes.begin() + taken);
        bytes = bytes.subspan(taken);
        if (m_held.size() == kBlockSize && !WriteHeld()) {
            return false;
        }
    }
    return true;
}

bool CBlockFileWriter::Close() {
    if (m_fd < 0) {
        return false;
    }
    const bool written = WriteHeld();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return written && closed;
}

bool CBlockFileWriter::WriteHeld() {
    std::size_t done = 0;
    while (done < m_held.size()) {
        const ssize_t n = ::write(m_fd, m_held.data() + done, m_held.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    m_held.clear();
    return true;
}
