#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/UserPlace.h"
#include "palm/EscapedText.h"
#include "platform/hotsync/HotSyncUserData.h"

namespace {

void AddUser(const std::string& name, std::optional<std::uint32_t> id) {
    const SUserPlace user = AddUserOrFail(name, id);
    std::printf("Added HotSync user \"%s\" (id %u)\n", TerminalName(user.name).c_str(), user.id);
}

void ListUsers(bool json) {
    RequireReadableUserList();
    nlohmann::json users = nlohmann::json::array();
    for (int i = 0; i < GetHotSyncUserCount(); ++i) {
        std::uint32_t id = 0;
        std::string name;
        std::string folder;
        if (GetHotSyncUserId(i, id) < 0 || GetHotSyncUserName(id, name) < 0 ||
            GetHotSyncUserFolderPath(id, folder) < 0) {
            continue;
        }
        if (json) {
            users.push_back({{"name", name}, {"id", id}, {"folder", folder}});
        } else {
            std::printf("%-10u %s\t%s\n", id, TerminalName(name).c_str(),
                        TerminalName(folder).c_str());
        }
    }
    if (json) {
        std::printf("%s\n",
                    users.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
}

void RemoveUser(const std::string& name) {
    const SUserPlace user = FindUserOrFail(name);
    std::string error;
    if (RemoveHotSyncUser(user.id, &error) < 0) {
        throw CHotSyncFailure("cannot remove user \"" + name + "\": " + error);
    }
    std::printf("Removed HotSync user \"%s\"; the folder %s stays\n", name.c_str(),
                user.folderPath.c_str());
}

} // namespace

void AddUserCommand(CLI::App& app) {
    CLI::App* user = app.add_subcommand("user", "Add, list and remove HotSync users");
    user->require_subcommand(1);

    CLI::App* add = user->add_subcommand("add", "Add a HotSync user");
    auto name = std::make_shared<std::string>();
    auto id = std::make_shared<std::uint32_t>(0);
    add->add_option("NAME", *name, "The user name, as the handheld has it")->required();
    CLI::Option* idOption =
        add->add_option("--id", *id, "The user's HotSync id (default: the next free one)");
    add->callback([=] {
        AddUser(*name, idOption->count() > 0 ? std::optional<std::uint32_t>(*id) : std::nullopt);
    });

    CLI::App* list = user->add_subcommand("list", "List the HotSync users");
    auto json = std::make_shared<bool>(false);
    list->add_flag("--json", *json, "Print JSON");
    list->callback([=] { ListUsers(*json); });

    CLI::App* remove = user->add_subcommand("remove", "Remove a HotSync user (the files stay)");
    auto removed = std::make_shared<std::string>();
    remove->add_option("NAME", *removed, "The user name")->required();
    remove->callback([=] { RemoveUser(*removed); });
}
