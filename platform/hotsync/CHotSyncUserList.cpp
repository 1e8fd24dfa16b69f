#include "platform/hotsync/CHotSyncUserList.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sys/stat.h>
#include <system_error>

#include "platform/ipc/CLockedFile.h"
#include "platform/registry/NameCompare.h"

namespace {

const char* const kListHeader = "# HotSync users: id<TAB>folder<TAB>name\n";

bool HasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The user name as a folder name: letters, digits, blanks, '-', '_' and '.' stay, every other
// byte becomes '_', and a leading '.' too, so that the folder is neither hidden nor "..".
std::string FolderNameFor(const std::string& userName) {
    std::string folder;
    for (const char c : userName) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.';
        folder += (safe && !(folder.empty() && c == '.')) ? c : '_';
    }
    return folder;
}

bool FolderTaken(const std::vector<SHotSyncUser>& users, const std::string& folder) {
    return std::any_of(users.begin(), users.end(), [&](const SHotSyncUser& user) {
        return NamesEqualNoCase(user.folder, folder);
    });
}

} // namespace

CHotSyncUserList::CHotSyncUserList(std::string rootFolder) : m_rootFolder(std::move(rootFolder)) {
    while (m_rootFolder.size() > 1 && m_rootFolder.back() == '/') {
        m_rootFolder.pop_back();
    }
}

std::string CHotSyncUserList::FilePath() const {
    return m_rootFolder + "/users.list";
}

bool CHotSyncUserList::IsSafeFileName(const std::string& folder) {
    return !folder.empty() && folder != "." && folder != ".." &&
           folder.find('/') == std::string::npos && !HasControl(folder);
}

std::vector<SHotSyncUser> CHotSyncUserList::Parse(const std::string& text) const {
    std::vector<SHotSyncUser> users;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& what) {
            return CHotSyncUserListError(FilePath() + ":" + std::to_string(lineNumber) + ": " +
                                         what);
        };
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            throw fail("expected id, folder and name separated by tabs");
        }
        SHotSyncUser user;
        const auto [idEnd, idError] = std::from_chars(line.data(), line.data() + tab1, user.id);
        if (tab1 == 0 || idError != std::errc() || idEnd != line.data() + tab1) {
            throw fail("the id must be a 32-bit decimal number");
        }
        user.folder = line.substr(tab1 + 1, tab2 - tab1 - 1);
        user.name = line.substr(tab2 + 1);
        if (!IsSafeFileName(user.folder)) {
            throw fail("the folder must be one folder name inside the HotSync root folder");
        }
        if (user.name.empty() || user.name.find('\t') != std::string::npos ||
            HasControl(user.name)) {
            throw fail("invalid user name");
        }
        users.push_back(std::move(user));
    }
    return users;
}

std::string CHotSyncUserList::Format(const std::vector<SHotSyncUser>& users) {
    std::string text = kListHeader;
    for (const SHotSyncUser& user : users) {
        text += std::to_string(user.id) + '\t' + user.folder + '\t' + user.name + '\n';
    }
    return text;
}

std::vector<SHotSyncUser> CHotSyncUserList::Load() const {
    std::string text;
    try {
        if (!CLockedFile(FilePath()).Read(text)) {
            return {};
        }
    } catch (const std::system_error& error) {
        throw CHotSyncUserListError(FilePath() + ":0: " + error.what());
    }
    return Parse(text);
}

SHotSyncUser CHotSyncUserList::Add(const std::string& name, std::uint32_t id) {
    if (name.empty() || name.size() > kMaxNameLength || HasControl(name)) {
        throw std::invalid_argument("invalid HotSync user name \"" + name + "\"");
    }
    SHotSyncUser added;
    CLockedFile(FilePath()).Update([&](std::string& text) {
        std::vector<SHotSyncUser> users = Parse(text);
        for (const SHotSyncUser& user : users) {
            if (user.name == name || user.id == id) {
                throw std::invalid_argument("HotSync user \"" + user.name + "\" (id " +
                                            std::to_string(user.id) + ") exists already");
            }
        }
        const std::string base = FolderNameFor(name);
        added = {id, base, name};
        for (int suffix = 2; FolderTaken(users, added.folder); ++suffix) {
            added.folder = base + std::to_string(suffix);
        }
        const std::string folder = m_rootFolder + "/" + added.folder;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::system_error(errno, std::generic_category(), "cannot create " + folder);
        }
        users.push_back(added);
        text = Format(users);
        return true;
    });
    return added;
}

bool CHotSyncUserList::Remove(std::uint32_t id) {
    bool removed = false;
    CLockedFile(FilePath()).Update([&](std::string& text) {
        std::vector<SHotSyncUser> users = Parse(text);
        removed = std::erase_if(users, [&](const SHotSyncUser& user) { return user.id == id; }) > 0;
        text = Format(users);
        return removed;
    });
    return removed;
}
