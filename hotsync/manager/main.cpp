#include <cstdio>
#include <exception>
#include <malloc.h>
#include <memory>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "platform/files/FileSizeSignal.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CTerminalMessageBox.h"

int main(int argc, char** argv) {
    ReportFileSizeLimitAsWriteErrors();
    // A HotSync's DLP messages (32 KB for a chunk of a card install) are copied a few times on
    // their way between the Sync Manager and the handheld and freed at once: glibc would hand
    // the top of the heap back to the kernel after nearly every request and fault it in again
    // on the next, which took a 50 MB card install 2.5 times as long.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    CLI::App app{"hotsync: the HotSync Manager for Palm OS handhelds, real ones (network, serial, "
                 "USB) and simulated ones"};
    app.require_subcommand(1);
    AddUserCommand(app);
    AddDeviceCommand(app);
    AddInstallCommand(app);
    AddSyncCommand(app);
    AddServeCommand(app);
    AddConfigureCommand(app);
    AddLogCommand(app);
    AddNetCommand(app);
    // Questions are asked on the terminal; ORVANE_NONINTERACTIVE=1 keeps them answered alone.
    CMessageBoxService::Instance().InstallInteractiveBackend(
        std::make_shared<CTerminalMessageBox>());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A bad command line ends with 2, as other command-line tools do; --help with 0.
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const CHotSyncFailure& failure) {
        std::fprintf(stderr, "hotsync: %s\n", failure.what());
        return failure.ExitCode();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hotsync: %s\n", error.what());
        return 1;
    }
    return 0;
}
