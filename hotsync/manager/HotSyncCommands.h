#pragma once

#include <CLI/CLI.hpp>

// Each subcommand of hotsync adds itself to the application; its callback runs the command and
// throws CHotSyncFailure to end with an error.
void AddUserCommand(CLI::App& app);
void AddDeviceCommand(CLI::App& app);
void AddDeviceChangeCommands(CLI::App& device);
void AddDeviceConnectCommand(CLI::App& device);
void AddInstallCommand(CLI::App& app);
void AddSyncCommand(CLI::App& app);
void AddConfigureCommand(CLI::App& app);
void AddLogCommand(CLI::App& app);
void AddNetCommand(CLI::App& app);
void AddNetDecodeCommand(CLI::App& net);
void AddNetSyncCommands(CLI::App& net);
