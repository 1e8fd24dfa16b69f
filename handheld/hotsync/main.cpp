#include <cstdio>
#include <exception>
#include <memory>

#include "handheld/hotsync/CHotSyncFailure.h"
#include "handheld/hotsync/HotSyncCommands.h"
#include "platform/files/FileSizeSignal.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CTerminalMessageBox.h"

int main(int argc, char** argv) {
    ReportFileSizeLimitAsWriteErrors();
    CLI::App app{"hotsync: the HotSync Manager for simulated Palm OS handhelds"};
    app.require_subcommand(1);
    AddUserCommand(app);
    AddDeviceCommand(app);
    AddInstallCommand(app);
    AddSyncCommand(app);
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
