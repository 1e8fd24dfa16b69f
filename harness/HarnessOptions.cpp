/*
 * Fills SHarnessOptions from the command line, starting with its defaults and a root folder in the
 * temporary folder. The process id in that folder's name keeps harnesses that run at the same time
 * apart.
 */
#include "harness/HarnessOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

SHarnessOptions ParseHarnessOptions(int argc, char** argv, const std::string& name,
                                    const std::string& description) {
    SHarnessOptions options;
    options.root = (std::filesystem::temp_directory_path() /
                    ("orvane-" + name + "-" + std::to_string(::getpid())))
                       .string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s [TRIALS] [--seed N] [--root DIR]\n%s\n"
                        "TRIALS defaults to 1000; the root folder is removed at the end.\n",
                        name.c_str(), description.c_str());
            std::exit(0);
        } else if (arg == "--seed" && i + 1 < argc) {
            // The test on i + 1 keeps this read inside argv, and ++i consumes the value so that
            // the loop does not see it again.
            options.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (arg == "--root" && i + 1 < argc) {
            options.root = argv[++i];
        } else {
            // Whatever matched nothing above is read as the trial count; std::stoi throws if it
            // does not begin with a number.
            options.trials = std::stoi(arg);
        }
    }
    return options;
}
