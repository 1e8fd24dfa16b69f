#include <memory>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CHotSyncRun.h"
#include "hotsync/manager/FailCallsOption.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/SyncActionWords.h"

namespace {

struct SSyncOptions {
    SSyncRequest request;
    std::string action;
    bool net = false;
    SNetSyncOptions connection;
};

} // namespace

void AddSyncCommand(CLI::App& app) {
    CLI::App* sync = app.add_subcommand(
        "sync", "Run a HotSync: install the queued files, then run the conduits");
    auto options = std::make_shared<SSyncOptions>();
    CLI::Option* user = sync->add_option(
        "--user", options->request.user,
        "The HotSync user (with --net, --serial or --usb: the handheld's user when left out)");
    CLI::Option* device =
        sync->add_option("--device", options->request.device,
                         "The device folder (default: the one of the user's last HotSync)");
    CLI::Option* net = sync->add_flag(
        "--net", options->net,
        "HotSync the handheld that connects over the network (NetSync, or the serial protocols "
        "with --serial-over-tcp) in place of a device folder; --serial DEVICE and --usb wait on "
        "a serial line or USB instead");
    net->excludes(device);
    const std::vector<CLI::Option*> connection =
        AddNetConnectionOptions(*sync, options->connection);
    for (CLI::Option* option : connection) {
        option->excludes(device);
    }
    CLI::Option* newUser =
        sync->add_flag("--new-user", options->request.newUser,
                       "Make the handheld's user (or the --user) a HotSync user when not one yet");
    newUser->excludes(device);
    sync->add_option("--action", options->action,
                     "This HotSync's action instead of the user's: synchronize, slow, "
                     "handheld, desktop or nothing")
        ->check(CLI::IsMember({"synchronize", "slow", "handheld", "desktop", "nothing"}));
    sync->add_option("--conduit", options->request.conduits,
                     "A conduit module to run (repeatable; default: OVSync.so)");
    sync->add_flag("--quiet", options->request.quiet,
                   "No progress line (it is shown only when standard output is a terminal)");
    AddFailCallsOption(*sync, options->request.failing);
    sync->callback([=] {
        const SNetSyncOptions& given = options->connection;
        const bool connected = options->net || given.m_bUsb || !given.m_strSerialDevice.empty();
        if (!connected) {
            for (const CLI::Option* option : connection) {
                if (option->count() > 0) {
                    throw CLI::ValidationError(option->get_name(),
                                               "needs --net (a handheld that connects)");
                }
            }
            if (options->request.newUser) {
                throw CLI::ValidationError("--new-user", "needs --net, --serial or --usb");
            }
            if (user->count() == 0) {
                throw CLI::RequiredError("--user");
            }
        }
        if (connected) {
            if (sync->count("--fail") > 0) {
                throw CLI::ValidationError("--fail", "fails calls of a device folder's handheld; "
                                                     "give it to hotsync device connect");
            }
            options->request.connection = given;
        }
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
