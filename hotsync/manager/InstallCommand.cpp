#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/UserPlace.h"
#include "platform/hotsync/InstallAide.h"

namespace {

void QueueFiles(const std::string& user, const std::vector<std::string>& files) {
    FindUserOrFail(user);
    int failed = 0;
    for (const std::string& file : files) {
        if (std::string why; QueueFileForInstall(user, file, &why) != 0) {
            std::fprintf(stderr, "hotsync: cannot queue %s: %s\n", file.c_str(), why.c_str());
            ++failed;
        } else {
            std::printf("Queued %s for the next HotSync\n", file.c_str());
        }
    }
    if (failed > 0) {
        throw CHotSyncFailure(std::to_string(failed) + " of " + std::to_string(files.size()) +
                              " files were not queued");
    }
}

} // namespace

void AddInstallCommand(CLI::App& app) {
    CLI::App* install = app.add_subcommand(
        "install", "Queue files for installation into handheld RAM at the next HotSync");
    auto user = std::make_shared<std::string>();
    auto files = std::make_shared<std::vector<std::string>>();
    install->add_option("--user", *user, "The HotSync user")->required();
    install->add_option("FILE", *files, "The .prc, .pdb or .pqa files")->required();
    install->callback([=] { QueueFiles(*user, *files); });
}
