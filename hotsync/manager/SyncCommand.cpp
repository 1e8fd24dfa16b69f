#include <memory>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CHotSyncRun.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/SyncActionWords.h"

namespace {

struct SSyncOptions {
    SSyncRequest request;
    std::string action;
};

} // namespace

void AddSyncCommand(CLI::App& app) {
    CLI::App* sync = app.add_subcommand(
        "sync", "Run a HotSync: install the queued files, then run the conduits");
    auto options = std::make_shared<SSyncOptions>();
    sync->add_option("--user", options->request.user, "The HotSync user")->required();
    sync->add_option("--device", options->request.device,
                     "The device folder (default: the one of the user's last HotSync)");
    sync->add_option("--action", options->action,
                     "This HotSync's action instead of the user's: synchronize, slow, "
                     "handheld, desktop or nothing")
        ->check(CLI::IsMember({"synchronize", "slow", "handheld", "desktop", "nothing"}));
    sync->add_option("--conduit", options->request.conduits,
                     "A conduit module to run (repeatable; default: OVSync.so)");
    sync->add_flag("--quiet", options->request.quiet,
                   "No progress line (it is shown only when standard output is a terminal)");
    sync->callback([=] {
        if (!options->action.empty()) {
            options->request.action = SyncActionWords::Parse(options->action);
        }
        CHotSyncRun run(options->request);
        const int code = run.Run();
        if (code != 0) {
            throw CHotSyncFailure(run.FailureText(), code);
        }
    });
}
