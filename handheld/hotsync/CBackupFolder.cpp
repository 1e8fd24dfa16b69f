#include "handheld/hotsync/CBackupFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "handheld/device/CCardStore.h"
#include "handheld/dlp/DatabaseFileName.h"
#include "handheld/hotsync/CHotSyncFailure.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/CPalmFileError.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

std::string RandomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
        suffix += kLetters[pick(random)];
    }
    return suffix;
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw CHotSyncFailure(path + ": " + what);
}

// Closes the descriptor and removes the temporary file unless it was renamed into place.
class CTemporaryFile {
public:
    CTemporaryFile(std::string path, int fd) : m_strPath(std::move(path)), m_fd(fd) {}
    ~CTemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_bKept) {
            ::unlink(m_strPath.c_str());
        }
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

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
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    bool RenameTo(const std::string& path) {
        m_bKept = ::rename(m_strPath.c_str(), path.c_str()) == 0;
        return m_bKept;
    }

private:
    std::string m_strPath;
    int m_fd;
    bool m_bKept = false;
};

} // namespace

CBackupFolder::CBackupFolder(std::string folder) : m_strFolder(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(m_strFolder, ec);
    if (ec || !fs::is_directory(m_strFolder, ec)) {
        Fail(m_strFolder, "cannot be made as a folder" + (ec ? ": " + ec.message() : ""));
    }
}

void CBackupFolder::Write(const std::string& path, std::span<const std::uint8_t> bytes) const {
    const std::string temporary = TemporaryPathFor(path, RandomSuffix());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(kSharedFileMode));
    if (fd < 0) {
        Fail(path, std::string("cannot be written: ") + std::strerror(errno));
    }
    CTemporaryFile file(temporary, fd);
    if (!file.WriteAll(bytes) || !file.RenameTo(path)) {
        Fail(path, std::string("cannot be written: ") + std::strerror(errno));
    }
}

std::string CBackupFolder::SaveDatabase(const CPalmDatabase& db) const {
    const std::string path =
        (fs::path(m_strFolder) / DatabaseFileName(db.m_strName, db.IsResourceDatabase())).string();
    try {
        Write(path, CPalmDatabaseWriter(db).Write());
    } catch (const CPalmFileError& error) {
        throw CHotSyncFailure(error.what());
    }
    return path;
}

std::string CBackupFolder::SaveCardFile(std::uint16_t card, const std::string& cardPath,
                                        std::span<const std::uint8_t> bytes) const {
    if (!CCardStore::IsSafeCardPath(cardPath)) {
        throw CHotSyncFailure("card file left out, its path is not a plain card path: " + cardPath);
    }
    const fs::path path =
        fs::path(m_strFolder) / ("card" + std::to_string(card)) / cardPath.substr(1);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Fail(path.parent_path().string(), "cannot be made: " + ec.message());
    }
    Write(path.string(), bytes);
    return path.string();
}
