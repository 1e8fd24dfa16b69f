// The full-disk harness: runs HotSyncs with the HotSync folder, the device folder or the card
// folder on a small tmpfs at many levels of free space (behind a file-size limit, RLIMIT_FSIZE,
// where mounting is not possible), and checks that every store still loads, that every
// failure is reported (a non-zero exit and a line naming a file) and that once the room is
// back one HotSync brings the catalog into exact agreement with the handheld.
//
//   fulldisktest [TRIALS] [--seed N] [--root DIR]
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "harness/CFullFolder.h"
#include "harness/CTrialRunner.h"
#include "harness/CatalogAgreement.h"
#include "harness/HarnessOptions.h"

namespace {

// Free bytes from 0 to 1 MiB, spread evenly over the orders of magnitude, 0 in one trial of
// ten.
std::uint64_t PickFreeBytes(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        return 0;
    }
    const double exponent = std::uniform_real_distribution<double>(0.0, 20.0)(random);
    return static_cast<std::uint64_t>(std::exp2(exponent));
}

// Whether the output names a file of the world (a path inside its root).
bool NamesAFile(const std::string& output, const CHarnessWorld& world) {
    return output.find(world.Root() + "/") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    const SHarnessOptions options =
        ParseHarnessOptions(argc, argv, "fulldisktest",
                            "Runs HotSyncs on full disks and checks that every failure is reported "
                            "and\nthat one HotSync heals the catalog once the room is back.");
    try {
        const bool mounting = CFullFolder::CanMount();
        CTrialRunner runner(options.root, options.seed);
        runner.Setup("fulldisktest");
        int failed = 0;
        int places[3] = {};
        for (int trial = 1; trial <= options.trials; ++trial) {
            const CHarnessWorld& world = runner.Reset();
            CTrialChanges changes(runner.Random(), world);
            changes.Make();
            const std::uint64_t freeBytes = PickFreeBytes(runner.Random());
            const int place = std::uniform_int_distribution<int>(0, 2)(runner.Random());
            ++places[place];
            const std::string folder = place == 0   ? world.HotSyncRoot()
                                       : place == 1 ? world.Device()
                                                    : world.CardFolder();
            std::unique_ptr<CFullFolder> full;
            SProcessSpec sync = world.Sync();
            if (mounting) {
                full = std::make_unique<CFullFolder>(folder, freeBytes);
            } else {
                sync.fileSizeLimit = freeBytes;
            }
            const SProcessOutcome outcome = RunProcess(sync);
            runner.Describe(folder.substr(world.Root().size() + 1) + " with " +
                            std::to_string(freeBytes) + " bytes free");
            runner.CountTrial();
            runner.CheckStores(trial);
            if (outcome.exitCode != 0) {
                ++failed;
                if (!NamesAFile(outcome.output, world)) {
                    ++runner.Figures().unreportedFailures;
                    runner.Note(trial, "failed without naming a file: " + outcome.output);
                }
            } else if (const std::string difference =
                           CompareWithFreshSlowSync(world, options.root + "/check");
                       !difference.empty()) {
                ++runner.Figures().unreportedFailures;
                runner.Note(trial, "reported success but out of step: " + difference);
            }
            if (full) {
                full->FreeRoom();
            }
            runner.HealAndCompare(trial, changes, false);
        }
        std::filesystem::remove_all(options.root);
        char lines[512];
        std::snprintf(lines, sizeof lines,
                      "  full: %s; %d HotSync folders, %d device folders, %d card folders\n"
                      "  HotSyncs that failed on the full disk: %d\n",
                      mounting ? "a tmpfs mounted on the folder"
                               : "a file-size limit (RLIMIT_FSIZE; mounting is not possible)",
                      places[0], places[1], places[2], failed);
        return PrintFigures("fulldisktest", runner.Figures(), lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fulldisktest: %s\n", error.what());
        return 2;
    }
}
