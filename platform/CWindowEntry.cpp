#include "platform/CWindowEntry.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CFrameReader.h"
#include "platform/CFrameWriter.h"
#include "platform/CIpcError.h"
#include "platform/XdgPaths.h"

namespace {

constexpr std::uint32_t kEntryMagic = 0x4E57564F; // "OVWN"
constexpr std::size_t kMaxEntrySize = 64 * 1024;
const std::string kEntrySuffix = ".entry";

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kMaxEntrySize + 1);
    std::size_t size = 0;
    ssize_t got = 0;
    while (size < bytes.size() &&
           (got = ::read(fd, bytes.data() + size, bytes.size() - size)) > 0) {
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (got < 0 || size > kMaxEntrySize) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    return ::close(fd) == 0 && written == bytes.size();
}

} // namespace

std::string CWindowEntry::Folder() {
    const std::string folder = OrvaneRuntimeFolder() + "/windows";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + folder);
    }
    return folder;
}

std::string CWindowEntry::EntryPath(const std::string& folder, const std::string& id) {
    return folder + "/" + id + kEntrySuffix;
}

std::string CWindowEntry::SocketPath(const std::string& folder, const std::string& id) {
    return folder + "/" + id + ".sock";
}

bool CWindowEntry::IsWellFormedId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of("0123456789-") == std::string::npos;
}

std::vector<std::string> CWindowEntry::ListIds(const std::string& folder) {
    std::vector<std::string> ids;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return ids;
    }
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name.size() > kEntrySuffix.size() && name.front() != '.' &&
            name.compare(name.size() - kEntrySuffix.size(), kEntrySuffix.size(), kEntrySuffix) ==
                0) {
            std::string id = name.substr(0, name.size() - kEntrySuffix.size());
            if (IsWellFormedId(id)) {
                ids.push_back(std::move(id));
            }
        }
    }
    ::closedir(dir);
    return ids;
}

std::optional<CWindowEntry> CWindowEntry::Read(const std::string& folder, const std::string& id) {
    if (!IsWellFormedId(id)) {
        return std::nullopt;
    }
    const auto bytes = ReadSmallFile(EntryPath(folder, id));
    if (!bytes) {
        return std::nullopt;
    }
    try {
        CFrameReader reader(*bytes);
        if (reader.Dword() != kEntryMagic) {
            return std::nullopt;
        }
        CWindowEntry entry;
        entry.m_strId = id;
        entry.m_dwProcessId = reader.Dword();
        entry.m_strClass = reader.String();
        entry.m_strTitle = reader.String();
        reader.ExpectEnd();
        return entry;
    } catch (const CIpcError&) {
        return std::nullopt;
    }
}

bool CWindowEntry::Write(const std::string& folder) const {
    CFrameWriter writer;
    writer.Dword(kEntryMagic).Dword(m_dwProcessId).String(m_strClass).String(m_strTitle);
    if (writer.Bytes().size() > kMaxEntrySize) {
        return false;
    }
    // The leading dot keeps the half-written file out of ListIds.
    const std::string temporary = folder + "/." + m_strId + ".tmp";
    if (!WriteWholeFile(temporary, writer.Bytes()) ||
        ::rename(temporary.c_str(), EntryPath(folder, m_strId).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void CWindowEntry::Remove(const std::string& folder, const std::string& id) {
    ::unlink(EntryPath(folder, id).c_str());
    ::unlink(SocketPath(folder, id).c_str());
}
