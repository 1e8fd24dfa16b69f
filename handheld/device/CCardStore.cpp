#include "handheld/device/CCardStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

#include "handheld/device/CBlockFileWriter.h"
#include "handheld/pdb/CDeviceWriteError.h"
#include "handheld/pdb/FileIo.h"
#include "palm/CPalmFileError.h"
#include "palm/PalmDate.h"
#include "platform/files/TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

// The first bytes of a file; fewer when it is shorter.
std::vector<std::uint8_t> ReadPrefix(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw CPalmFileError(path, "cannot be read");
    }
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::uint64_t SizeOf(const std::vector<CCardFile>& files) {
    std::uint64_t used = 0;
    for (const CCardFile& file : files) {
        used += file.m_qwSize;
    }
    return used;
}

std::uint32_t PalmDateOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return PalmDateFromUnix(info.st_mtime);
}

bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) {
            continue; // the trailing empty part of "dir/"
        }
        if (c == candidate.end() || *r != *c) {
            return false;
        }
    }
    return true;
}

} // namespace

CCardStore::CCardStore(std::string rootFolder, std::uint16_t slot, std::uint64_t sizeBytes)
    : m_strRoot(std::move(rootFolder)), m_wSlot(slot), m_qwSize(sizeBytes) {}

bool CCardStore::IsSafeCardPath(const std::string& cardPath) {
    return ICardFiles::IsSafeCardPath(cardPath) &&
           cardPath.substr(cardPath.rfind('/') + 1) != kPartialInstallName;
}

std::optional<fs::path> CCardStore::ResolvedRoot() const {
    if (m_root) {
        return m_root;
    }
    ++m_rootResolutions;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(m_strRoot, ec);
    if (ec) {
        return std::nullopt;
    }
    if (m_pHeldFlushes != nullptr) {
        m_root = root;
    }
    return root;
}

std::optional<std::string> CCardStore::HostPath(const std::string& cardPath) const {
    if (!IsSafeCardPath(cardPath)) {
        return std::nullopt;
    }
    const std::optional<fs::path> root = ResolvedRoot();
    if (!root) {
        return std::nullopt;
    }
    // The parts are plain names, so only a link among them can lead out of the card: each part
    // that exists is looked at, and a link is followed and must stay inside.
    fs::path reached = *root;
    for (const fs::path& part : fs::path(cardPath.substr(1))) {
        reached /= part;
        struct stat info {};
        if (::lstat(reached.c_str(), &info) != 0) {
            break; // the rest is still to be made, inside the part reached
        }
        if (S_ISLNK(info.st_mode)) {
            std::error_code ec;
            reached = fs::weakly_canonical(reached, ec);
            if (ec || !IsInside(*root, reached)) {
                return std::nullopt;
            }
        }
    }
    return (fs::path(m_strRoot) / cardPath.substr(1)).string();
}

std::vector<CCardFile> CCardStore::List() const {
    std::vector<CCardFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(m_strRoot, fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec) ||
            it->path().filename() == kPartialInstallName) {
            continue;
        }
        const fs::path relative = it->path().lexically_relative(m_strRoot);
        CCardFile file;
        file.m_strCardPath = "/" + relative.generic_string();
        file.m_strHostPath = it->path().string();
        file.m_qwSize = it->file_size(ec);
        file.m_dwDate = PalmDateOf(it->path());
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(), [](const CCardFile& a, const CCardFile& b) {
        return a.m_strCardPath < b.m_strCardPath;
    });
    if (m_pHeldFlushes != nullptr) {
        m_usedBytes = SizeOf(files);
    }
    return files;
}

std::uint64_t CCardStore::UsedBytes() const {
    if (m_usedBytes) {
        return *m_usedBytes;
    }
    return SizeOf(List());
}

std::uint64_t CCardStore::FreeBytes() const {
    const std::uint64_t used = UsedBytes();
    return used >= m_qwSize ? 0 : m_qwSize - used;
}

std::uint64_t CCardStore::FreeBytesReplacing(const std::string& cardPath) const {
    const std::optional<CCardFile> replaced = Find(cardPath);
    return FreeBytes() + (replaced ? replaced->m_qwSize : 0);
}

std::optional<CCardFile> CCardStore::Find(const std::string& cardPath) const {
    const std::optional<std::string> host = HostPath(cardPath);
    struct stat info {};
    if (!host || ::lstat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    CCardFile file;
    file.m_strCardPath = cardPath;
    file.m_strHostPath = *host;
    file.m_qwSize = static_cast<std::uint64_t>(info.st_size);
    file.m_dwDate = PalmDateFromUnix(info.st_mtime);
    return file;
}

void CCardStore::Write(const std::string& cardPath, std::span<const std::uint8_t> bytes) const {
    const std::optional<std::string> host = HostPath(cardPath);
    if (!host) {
        throw CPalmFileError(cardPath, "is not a path on card " + std::to_string(m_wSlot));
    }
    std::error_code ec;
    fs::create_directories(fs::path(*host).parent_path(), ec);
    if (ec) {
        throw CDeviceWriteError(*host, "its folder cannot be made: " + ec.message());
    }
    const std::optional<CCardFile> replaced = m_usedBytes ? Find(cardPath) : std::nullopt;
    WriteFileAtomically(*host, bytes, m_pHeldFlushes);
    if (m_usedBytes) {
        *m_usedBytes += bytes.size() - (replaced ? replaced->m_qwSize : 0);
    }
}

std::vector<std::uint8_t> CCardStore::Read(const std::string& cardPath,
                                           std::size_t maxBytes) const {
    const std::optional<CCardFile> file = Find(cardPath);
    if (!file) {
        throw CPalmFileError(cardPath, "is not a file on card " + std::to_string(m_wSlot));
    }
    if (maxBytes >= file->m_qwSize) {
        return ReadFileBytes(file->m_strHostPath);
    }
    return ReadPrefix(file->m_strHostPath, maxBytes);
}

namespace {

// The partial install file: written in whole blocks, renamed into place when complete.
class CHostPartialFile : public ICardPartialFile {
public:
    explicit CHostPartialFile(const CCardStore& card)
        : m_card(card),
          m_strPath((fs::path(card.RootFolder()) / CCardStore::kPartialInstallName).string()) {}
    ~CHostPartialFile() override { Drop(); }

    bool Append(std::span<const std::uint8_t> bytes) override {
        return (m_file.IsOpen() || m_file.Open(m_strPath)) && m_file.Append(bytes);
    }

    bool Place(const std::string& cardPath) override {
        const std::optional<std::string> host = m_card.HostPath(cardPath);
        std::error_code ec;
        if (host) {
            fs::create_directories(fs::path(*host).parent_path(), ec);
        }
        if (m_file.IsOpen() || !host || ec || std::rename(m_strPath.c_str(), host->c_str()) != 0) {
            Drop();
            return false;
        }
        m_bPlaced = true;
        m_card.ForgetUsage(); // the file came by rename, not through the store
        return true;
    }

    bool Finish() override {
        return m_file.IsOpen() ? m_file.Close() : m_file.Open(m_strPath) && m_file.Close();
    }

    std::string Where() const override { return m_strPath; }

private:
    void Drop() {
        if (!m_bPlaced) {
            m_file.Abandon();
            std::error_code ec;
            fs::remove(m_strPath, ec);
        }
    }

    const CCardStore& m_card;
    std::string m_strPath;
    CBlockFileWriter m_file;
    bool m_bPlaced = false;
};

} // namespace

std::unique_ptr<ICardPartialFile> CCardStore::StartPartialFile() const {
    return std::make_unique<CHostPartialFile>(*this);
}

bool CCardStore::Remove(const std::string& cardPath) const {
    const std::optional<CCardFile> file = Find(cardPath);
    std::error_code ec;
    const bool removed = file && fs::remove(file->m_strHostPath, ec);
    if (removed && m_usedBytes) {
        *m_usedBytes -= std::min(*m_usedBytes, file->m_qwSize);
    }
    return removed;
}

std::size_t CCardStore::RemoveStaleWrites() const {
    std::error_code ec;
    const bool partial = fs::remove(fs::path(m_strRoot) / kPartialInstallName, ec);
    const std::size_t removed = RemoveStaleTemporaryFilesBelow(m_strRoot) + (partial ? 1 : 0);
    if (removed > 0) {
        ForgetUsage();
    }
    return removed;
}
