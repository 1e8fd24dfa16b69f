#pragma once

#include <string>

#include <vector>

// The command line of a harness: [TRIALS] [--seed N] [--root DIR] [--round NAME], --help.
struct SHarnessOptions {
    int trials = 1000;
    unsigned seed = 1;
    std::string root;  // default: a folder of the harness's name in the temporary folder
    std::string round; // one of the harness's rounds, or empty for all of them
};

// Parses the command line; --help prints the usage with the description and ends the program.
// `rounds` names the rounds --round may choose (none: the harness takes no --round). A
// mistyped argument ends the program with the usage.
SHarnessOptions ParseHarnessOptions(int argc, char** argv, const std::string& name,
                                    const std::string& description,
                                    const std::vector<std::string>& rounds = {});
