/*
 * Fills the options with defaults and then walks the arguments once from left to right, so a
 * repeated option keeps its last value. Asking for help ends the program with code 0 and the usage
 * on stdout; an argument that fits no branch ends it with code 2 and the usage on stderr.
 */
#include "harness/HarnessOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

void PrintUsage(std::FILE* to, const std::string& name, const std::string& description,
                const std::vector<std::string>& rounds) {
    std::string roundWords;
    for (const std::string& round : rounds) {
        roundWords += (roundWords.empty() ? "" : "|") + round;
    }
    std::fprintf(to,
                 "usage: %s [TRIALS] [--seed N] [--root DIR]%s\n%s\n"
                 "TRIALS defaults to 1000; the root folder is removed at the end.\n",
                 name.c_str(), rounds.empty() ? "" : (" [--round " + roundWords + "]").c_str(),
                 description.c_str());
}

} // namespace

SHarnessOptions ParseHarnessOptions(int argc, char** argv, const std::string& name,
                                    const std::string& description,
                                    const std::vector<std::string>& rounds) {
    SHarnessOptions options;
    // The process id keeps harnesses that run at the same time out of each other's folders.
    options.root = (std::filesystem::temp_directory_path() /
                    ("orvane-" + name + "-" + std::to_string(::getpid())))
                       .string();
    const auto fail = [&] {
        PrintUsage(stderr, name, description, rounds);
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, name, description, rounds);
            std::exit(0);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (arg == "--root" && i + 1 < argc) {
            // The increment consumes the value, so the loop does not read it as an argument of its
            // own. An option that comes last without a value fails the test above and ends in
            // fail.
            options.root = argv[++i];
        } else if (arg == "--round" && i + 1 < argc &&
                   std::find(rounds.begin(), rounds.end(), argv[i + 1]) != rounds.end()) {
            // With an empty list of rounds the search finds nothing, so --round is refused.
            options.round = argv[++i];
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            options.trials = std::stoi(arg);
        } else {
            fail();
        }
    }
    return options;
}
