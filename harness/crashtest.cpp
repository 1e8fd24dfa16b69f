// The crash harness: kills `hotsync sync` and the desktop program (while it loads and saves
// its stores) with SIGKILL at random moments on a generated device of several hundred files,
// then checks that every store loads, that one normal HotSync brings the catalog into exact
// agreement with the handheld without losing a queued change, and that the healed catalog lists
// the files an uninterrupted run of the same changes leaves (nothing left behind by the kill).
//
//   crashtest [TRIALS] [--seed N] [--root DIR]
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "harness/CTrialRunner.h"
#include "harness/HarnessOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class ETarget { Synchronize, DesktopOverwrites, Desktop };

SProcessSpec TargetSpec(const CHarnessWorld& world, ETarget target) {
    switch (target) {
    case ETarget::Synchronize:
        return world.Sync();
    case ETarget::DesktopOverwrites:
        return world.Sync("desktop");
    default:
        return world.Desktop();
    }
}

// How long the target runs when nothing kills it; kills are spread over this time.
std::chrono::microseconds MeasureDuration(CTrialRunner& runner, ETarget target) {
    std::chrono::microseconds longest{0};
    for (int i = 0; i < 3; ++i) {
        const CHarnessWorld& world = runner.Reset();
        CTrialChanges(runner.Random(), world).Make();
        const auto start = Clock::now();
        RunProcess(TargetSpec(world, target));
        longest = std::max(
            longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    const SHarnessOptions options =
        ParseHarnessOptions(argc, argv, "crashtest",
                            "Kills HotSyncs and desktop saves at random moments and checks that "
                            "every\nstore loads and that one HotSync heals the catalog.");
    try {
        CTrialRunner runner(options.root, options.seed);
        runner.Setup("crashtest");
        const std::chrono::microseconds durations[] = {
            MeasureDuration(runner, ETarget::Synchronize),
            MeasureDuration(runner, ETarget::DesktopOverwrites),
            CHarnessWorld::HasDesktop() ? MeasureDuration(runner, ETarget::Desktop)
                                        : std::chrono::microseconds(0)};
        int killed[3] = {};
        int runs[3] = {};
        for (int trial = 1; trial <= options.trials; ++trial) {
            const CHarnessWorld& world = runner.Reset();
            CTrialChanges changes(runner.Random(), world);
            changes.Make();
            const int pick = std::uniform_int_distribution<int>(
                0, CHarnessWorld::HasDesktop() ? 9 : 6)(runner.Random());
            const ETarget target = pick < 5   ? ETarget::Synchronize
                                   : pick < 7 ? ETarget::DesktopOverwrites
                                              : ETarget::Desktop;
            const auto index = static_cast<std::size_t>(target);
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
                0, durations[index].count() * 11 / 10)(runner.Random()));
            runner.KeepReference();
            const SProcessOutcome outcome = RunAndKill(TargetSpec(world, target), delay);
            const char* names[] = {"synchronize", "desktop overwrites", "desktop program"};
            runner.Describe(std::string(names[index]) +
                            (outcome.killed ? ", killed after " : ", ended within ") +
                            std::to_string(delay.count()) + " us");
            ++runs[index];
            killed[index] += outcome.killed ? 1 : 0;
            runner.CountTrial();
            runner.CheckStores(trial);
            const bool refilesAndInstallsOnly = target == ETarget::DesktopOverwrites;
            if (runner.HealAndCompare(trial, changes, refilesAndInstallsOnly)) {
                runner.CompareWithReference(trial, TargetSpec(runner.Reference(), target),
                                            changes.UndecidedFiles(refilesAndInstallsOnly));
            }
        }
        std::filesystem::remove_all(options.root);
        char lines[512];
        std::snprintf(lines, sizeof lines,
                      "  killed: %d of %d synchronize HotSyncs, %d of %d desktop-overwrites "
                      "HotSyncs, %d of %d desktop program runs (the others ended first)\n",
                      killed[0], runs[0], killed[1], runs[1], killed[2], runs[2]);
        return PrintFigures("crashtest", runner.Figures(), lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crashtest: %s\n", error.what());
        return 2;
    }
}
