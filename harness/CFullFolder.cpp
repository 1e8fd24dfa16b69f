#include "harness/CFullFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFillerName = ".harness-filler";
// Room beyond the content and the free bytes, taken by the filler until FreeRoom.
constexpr std::uint64_t kSlackBytes = 4u * 1024 * 1024;

std::uint64_t BytesIn(const std::string& folder) {
    std::uint64_t bytes = 0;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
        if (file.is_regular_file()) {
            // Whole pages, as tmpfs stores them.
            bytes += (file.file_size() + 4095) / 4096 * 4096 + 4096;
        }
    }
    return bytes;
}

bool Mount(const std::string& folder, std::uint64_t size) {
    const std::string options = "size=" + std::to_string(size) + ",mode=0755";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace

bool CFullFolder::CanMount() {
    if (::geteuid() != 0) {
        return false;
    }
    const fs::path probe =
        fs::temp_directory_path() / ("orvane-mount-probe-" + std::to_string(::getpid()));
    fs::create_directories(probe);
    const bool mounted = Mount(probe.string(), 65536);
    if (mounted) {
        ::umount2(probe.c_str(), MNT_DETACH);
    }
    fs::remove(probe);
    return mounted;
}

CFullFolder::CFullFolder(std::string folder, std::uint64_t freeBytes)
    : m_strFolder(std::move(folder)) {
    const std::string content = m_strFolder + ".content";
    fs::rename(m_strFolder, content);
    fs::create_directory(m_strFolder);
    if (!Mount(m_strFolder, BytesIn(content) + freeBytes + kSlackBytes)) {
        throw std::runtime_error("cannot mount a tmpfs on " + m_strFolder);
    }
    m_bMounted = true;
    fs::copy(content, m_strFolder, fs::copy_options::recursive);
    fs::remove_all(content);
    struct statvfs room {};
    ::statvfs(m_strFolder.c_str(), &room);
    const std::uint64_t available = static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize;
    if (available > freeBytes) {
        const std::string filler = m_strFolder + "/" + kFillerName;
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::posix_fallocate(fd, 0, static_cast<off_t>(available - freeBytes));
        ::close(fd);
    }
}

CFullFolder::~CFullFolder() {
    if (m_bMounted) {
        ::umount2(m_strFolder.c_str(), MNT_DETACH);
    }
}

void CFullFolder::FreeRoom() const {
    std::error_code ec;
    fs::remove(m_strFolder + "/" + kFillerName, ec);
}
