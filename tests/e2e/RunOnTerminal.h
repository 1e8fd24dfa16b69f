#pragma once

#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

// Runs a program on a terminal of its own (a pseudo-terminal), typing the input into it, and
// waits for it. Standard output and error both come back in out, with the echoed input. The
// program runs interactive and without a display, so that its questions come to the terminal.
CommandResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input);
