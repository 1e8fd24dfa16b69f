#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// One HotSync user of the PC: name and id as the handheld has them, and the user's folder
// below the HotSync root folder (a single folder name, e.g. "John Smith").
struct SHotSyncUser {
    std::uint32_t id = 0;
    std::string folder;
    std::string name;
};

// A users list that cannot be read; what() is "FILE:LINE: what is wrong" (line 0 when the
// whole file is at fault).
class CHotSyncUserListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The users list file ROOT/users.list (layout in docs/hotsync-root.md): one line per user in
// the HotSync Manager's order, "id<TAB>folder<TAB>name". Changes are made under a lock and
// written atomically, so several processes may use it at once.
class CHotSyncUserList {
public:
    // Longest user name: it must fit the 64-byte name fields of the conduit's records.
    static constexpr std::size_t kMaxNameLength = 63;

    explicit CHotSyncUserList(std::string rootFolder);

    std::string FilePath() const;
    // The users; none when the file is missing. Throws CHotSyncUserListError.
    std::vector<SHotSyncUser> Load() const;
    // Adds a user at the end of the list and creates the user's folder, named after the user
    // name with unsafe characters replaced and made unique. Throws std::invalid_argument for a
    // name that is empty, too long or holds a tab or a control character, and for a name or
    // id that is taken; CHotSyncUserListError for a malformed list.
    SHotSyncUser Add(const std::string& name, std::uint32_t id);
    // Removes the user from the list; the user's folder and its files stay. False when there
    // is no user with that id.
    bool Remove(std::uint32_t id);

    // Whether a folder or file name stays inside the folder it is joined to: one path
    // component, not "." or "..", no control characters.
    static bool IsSafeFileName(const std::string& folder);

private:
    std::vector<SHotSyncUser> Parse(const std::string& text) const;
    static std::string Format(const std::vector<SHotSyncUser>& users);

    std::string m_rootFolder;
};
