#pragma once

#include <CLI/CLI.hpp>
#include <vector>

struct SNetSyncOptions;

// Each subcommand of hotsync adds itself to the application; its callback runs the command and
// throws CHotSyncFailure to end with an error.
void AddUserCommand(CLI::App& app);
void AddDeviceCommand(CLI::App& app);
void AddDeviceChangeCommands(CLI::App& device);
void AddDeviceConnectCommand(CLI::App& device);
void AddInstallCommand(CLI::App& app);
void AddSyncCommand(CLI::App& app);
void AddServeCommand(CLI::App& app);
void AddConfigureCommand(CLI::App& app);
void AddLogCommand(CLI::App& app);
void AddNetCommand(CLI::App& app);
void AddNetDecodeCommand(CLI::App& net);
void AddNetSyncCommands(CLI::App& net);

// The options of where and how a command waits for a handheld (--port, --listen,
// --serial-over-tcp, --usb, --serial, --wait, --timeout), kept in options; the options made.
std::vector<CLI::Option*> AddNetConnectionOptions(CLI::App& command, SNetSyncOptions& options);
