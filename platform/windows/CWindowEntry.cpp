#include "platform/windows/CWindowEntry.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <system_error>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/FolderFiles.h"
#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"
#include "platform/ipc/XdgPaths.h"

namespace {

constexpr std::uint32_t kEntryMagic = 0x4E57564F; // "OVWN"
constexpr std::size_t kMaxEntrySize = 64 * 1024;
const std::string kEntrySuffix = ".entry";

} // namespace

std::string CWindowEntry::Folder() {
    return OrvaneRuntimeSubfolder("windows");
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
    for (const std::string& name : FileNamesIn(folder)) {
        if (name.size() > kEntrySuffix.size() &&
            name.compare(name.size() - kEntrySuffix.size(), kEntrySuffix.size(), kEntrySuffix) ==
                0) {
            std::string id = name.substr(0, name.size() - kEntrySuffix.size());
            if (IsWellFormedId(id)) {
                ids.push_back(std::move(id));
            }
        }
    }
    return ids;
}

std::optional<CWindowEntry> CWindowEntry::Read(const std::string& folder, const std::string& id) {
    if (!IsWellFormedId(id)) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        if (!ReadWholeFile(EntryPath(folder, id), bytes) || bytes.size() > kMaxEntrySize) {
            return std::nullopt;
        }
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    try {
        CFrameReader reader(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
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
    try {
        const auto& bytes = writer.Bytes();
        ReplaceFileAtomically(
            EntryPath(folder, m_strId),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

std::size_t CWindowEntry::RemoveLeftovers(const std::string& folder) {
    return RemoveFilesWhere(folder, [](const std::string& name) {
        const std::string id = name.substr(0, name.find('.'));
        if (!IsWellFormedId(id) || id.find('-') == std::string::npos) {
            return false;
        }
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.find('-'), pid);
        return error == std::errc() && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    });
}

void CWindowEntry::Remove(const std::string& folder, const std::string& id) {
    ::unlink(EntryPath(folder, id).c_str());
    ::unlink(SocketPath(folder, id).c_str());
}
