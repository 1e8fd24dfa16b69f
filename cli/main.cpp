#include <cstdio>
#include <exception>

#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "platform/files/FileSizeSignal.h"

int main(int argc, char** argv) {
    ReportFileSizeLimitAsWriteErrors();
    CLI::App app{"orvane: inspect and change a handheld's catalog as the desktop program does"};
    app.require_subcommand(1);
    AddDumpCommand(app);
    AddListCommand(app);
    AddFoldersCommand(app);
    AddRegCommand(app);
    AddConvertersCommand(app);
    AddPluginCommand(app);
    AddLinkCommands(app);
    AddExportCsvCommand(app);
    AddMoveCommands(app);
    AddDeleteCommand(app);
    AddCancelCommand(app);
    AddInstallCommand(app);
    AddShowCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A bad command line ends with 2, as other command-line tools do; --help with 0.
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const CCommandFailure& failure) {
        std::fprintf(stderr, "orvane: %s\n", failure.what());
        return failure.ExitCode();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvane: %s\n", error.what());
        return 1;
    }
    return 0;
}
