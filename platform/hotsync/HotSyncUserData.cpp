#include "platform/hotsync/HotSyncUserData.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/hotsync/CHotSyncUserList.h"
#include "platform/ipc/XdgPaths.h"

namespace {

CHotSyncUserList UserList() {
    return CHotSyncUserList(HotSyncRootFolder());
}

// Runs the lookup on the loaded list; kUserDataBadList when the list cannot be read.
template <typename Lookup>
int WithUsers(Lookup lookup) {
    try {
        return lookup(UserList().Load());
    } catch (const CHotSyncUserListError&) {
        return kUserDataBadList;
    }
}

// Runs `use` on the first user that `match` accepts; kUserDataNotFound when there is none.
template <typename Match, typename Use>
int WithUser(Match match, Use use) {
    return WithUsers([&](const std::vector<SHotSyncUser>& users) {
        const auto user = std::find_if(users.begin(), users.end(), match);
        if (user == users.end()) {
            return kUserDataNotFound;
        }
        use(*user);
        return 0;
    });
}

auto ById(std::uint32_t id) {
    return [id](const SHotSyncUser& user) { return user.id == id; };
}

// The name must outlive the predicate.
auto ByName(const std::string& name) {
    return [&name](const SHotSyncUser& user) { return user.name == name; };
}

std::string UserFolderPath(const SHotSyncUser& user) {
    return HotSyncRootFolder() + "/" + user.folder + "/";
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

} // namespace

int CheckHotSyncUserList(std::string* error) {
    try {
        UserList().Load();
        return 0;
    } catch (const CHotSyncUserListError& damaged) {
        SetError(error, damaged.what());
        return kUserDataBadList;
    }
}

std::int16_t GetHotSyncUserCount() {
    const int count = WithUsers([](const std::vector<SHotSyncUser>& users) {
        return static_cast<int>(
            std::min<std::size_t>(users.size(), std::numeric_limits<std::int16_t>::max()));
    });
    return static_cast<std::int16_t>(std::max(count, 0));
}

int GetHotSyncUserId(int index, std::uint32_t& id) {
    return WithUsers([&](const std::vector<SHotSyncUser>& users) {
        if (index < 0 || static_cast<std::size_t>(index) >= users.size()) {
            return kUserDataNotFound;
        }
        id = users[static_cast<std::size_t>(index)].id;
        return 0;
    });
}

int GetHotSyncUserName(std::uint32_t id, std::string& name) {
    return WithUser(ById(id), [&](const SHotSyncUser& user) { name = user.name; });
}

int GetHotSyncUserFolder(std::uint32_t id, std::string& folder) {
    return WithUser(ById(id), [&](const SHotSyncUser& user) { folder = user.folder; });
}

int GetHotSyncRootFolder(std::string& folder) {
    folder = HotSyncRootFolder() + "/";
    return 0;
}

int GetHotSyncUserFolderPath(std::uint32_t id, std::string& path) {
    return WithUser(ById(id), [&](const SHotSyncUser& user) { path = UserFolderPath(user); });
}

int GetHotSyncUserFolderPathByName(const std::string& name, std::string& path) {
    return WithUser(ByName(name), [&](const SHotSyncUser& user) { path = UserFolderPath(user); });
}

int FindHotSyncUserByName(const std::string& name, std::uint32_t& id) {
    return WithUser(ByName(name), [&](const SHotSyncUser& user) { id = user.id; });
}

int AddHotSyncUser(const std::string& name, std::uint32_t id, std::string* error) {
    try {
        UserList().Add(name, id);
        return 0;
    } catch (const std::invalid_argument& refused) {
        SetError(error, refused.what());
        return kUserDataRefused;
    } catch (const std::runtime_error& failed) {
        SetError(error, failed.what());
        return kUserDataBadList;
    }
}

int RemoveHotSyncUser(std::uint32_t id, std::string* error) {
    try {
        if (UserList().Remove(id)) {
            return 0;
        }
        SetError(error, "no HotSync user with id " + std::to_string(id));
        return kUserDataNotFound;
    } catch (const std::runtime_error& failed) {
        SetError(error, failed.what());
        return kUserDataBadList;
    }
}
