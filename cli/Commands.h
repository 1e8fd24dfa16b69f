#pragma once

#include <CLI/CLI.hpp>

// Each subcommand of orvane adds itself to the application; its callback runs the command and
// throws CCommandFailure to end with an error.
void AddRegCommand(CLI::App& app);
