#pragma once

#include <string>

// The command line of a harness: [TRIALS] [--seed N] [--root DIR], --help.
struct SHarnessOptions {
    int trials = 1000;
    unsigned seed = 1;
    std::string root; // default: a folder of the harness's name in the temporary folder
};

// Parses the command line; --help prints the usage with the description and ends the program.
SHarnessOptions ParseHarnessOptions(int argc, char** argv, const std::string& name,
                                    const std::string& description);
