#pragma once

#include <CLI/CLI.hpp>

// Each subcommand of orvane adds itself to the application; its callback runs the command and
// throws CCommandFailure to end with an error.
void AddDumpCommand(CLI::App& app);
void AddListCommand(CLI::App& app);
void AddFoldersCommand(CLI::App& app);
void AddRegCommand(CLI::App& app);
void AddConvertersCommand(CLI::App& app);
// plugin register and plugin unregister.
void AddPluginCommand(CLI::App& app);
// link and open.
void AddLinkCommands(CLI::App& app);
void AddExportCsvCommand(CLI::App& app);
void AddShowCommand(CLI::App& app);
// Commands that change a user's data: move, move-folder, delete, install, cancel.
void AddMoveCommands(CLI::App& app);
void AddDeleteCommand(CLI::App& app);
void AddInstallCommand(CLI::App& app);
void AddCancelCommand(CLI::App& app);
