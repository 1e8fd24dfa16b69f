// The crash harness: kills `hotsync sync` and the desktop program (while it loads and saves
// its stores) with SIGKILL at random moments on a generated device of several hundred files,
// then checks that every store loads, that one normal HotSync brings the catalog into exact
// agreement with the handheld without losing a queued change, and that the healed catalog lists
// the files an uninterrupted run of the same changes leaves (nothing left behind by the kill).
//
// Its network round does the same to HotSyncs of a stock handheld (one without the handheld
// application, whose work the HotSync Manager does over DLP) over loopback NetSync: the
// connection is cut, the HotSync Manager killed or the handheld killed at a random moment,
// and after the healing HotSync every file of the handheld must also be whole (no database
// half-copied to the card or into RAM, no card install in part).
//
//   crashtest [TRIALS] [--seed N] [--root DIR] [--round local|network]
//
// Without --round, TRIALS local trials and a network round of a fifth as many (at least one).
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "harness/CConnectionCutter.h"
#include "harness/CTrialRunner.h"
#include "harness/HarnessOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

// The values index durations, killed, runs and names in main, so their order must match the order
// in those arrays.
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
        // Each measured run gets a reset world and new changes, so that it has work like that of a
        // real trial. Neither step is inside the timed span. The draws come from the trials'
        // generator, so another number of runs here would shift every later trial.
        CTrialChanges(runner.Random(), world).Make();
        const auto start = Clock::now();
        RunProcess(TargetSpec(world, target));
        // The longest of the three runs is kept, so that kill moments also reach the end of a slow
        // run.
        longest = std::max(
            longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    return longest;
}

// How a network trial's HotSync is interrupted.
enum class ECut { KillHotSyncManager, KillHandheld, CutConnection };

struct SCutOutcome {
    bool interrupted = false; // the HotSync did not end by itself
    int stuck = 0;            // sides that did not end by themselves after it
    bool unreported = false;  // the HotSync Manager said OK of a HotSync the handheld broke off
    std::string output;       // what the HotSync Manager printed
};

constexpr auto kSideEndsWithin = std::chrono::seconds(40);

// One HotSync of the world's stock handheld over loopback NetSync, interrupted after `delay`
// (from the start of the program killed, or from the connection for a cut).
SCutOutcome RunCutHotSync(const CHarnessWorld& world, ECut cut, std::chrono::microseconds delay) {
    const std::uint16_t port = FreeLoopbackPort();
    switch (cut) {
    case ECut::KillHotSyncManager: {
        CBackgroundProcess handheld(world.Connect(port));
        const SProcessOutcome sync = RunAndKill(world.NetSync(port), delay);
        const SProcessOutcome served = handheld.FinishWithin(kSideEndsWithin);
        return {sync.killed, served.killed ? 1 : 0, false, sync.output};
    }
    case ECut::KillHandheld: {
        CBackgroundProcess desktop(world.NetSync(port));
        const SProcessOutcome served = RunAndKill(world.Connect(port), delay);
        const SProcessOutcome sync = desktop.FinishWithin(kSideEndsWithin);
        // A handheld killed as it ends, after its last answer, has lost nothing: whether the
        // HotSync Manager should have said OK cannot be told here.
        return {served.killed, sync.killed ? 1 : 0, false, sync.output};
    }
    default: {
        const CConnectionCutter cutter(port, delay);
        CBackgroundProcess desktop(world.NetSync(port));
        CBackgroundProcess handheld(world.Connect(cutter.Port()));
        const SProcessOutcome sync = desktop.FinishWithin(kSideEndsWithin);
        const SProcessOutcome served = handheld.FinishWithin(kSideEndsWithin);
        return {sync.exitCode != 0 || served.exitCode != 0,
                (sync.killed ? 1 : 0) + (served.killed ? 1 : 0),
                sync.exitCode == 0 && served.exitCode != 0, sync.output};
    }
    }
}

// The local round: HotSyncs of a handheld with the application, and desktop program runs.
int RunLocalRound(const SHarnessOptions& options, int trials) {
    CTrialRunner runner(options.root + "/local", options.seed);
    runner.Setup("crashtest");
    const std::chrono::microseconds durations[] = {
        MeasureDuration(runner, ETarget::Synchronize),
        MeasureDuration(runner, ETarget::DesktopOverwrites),
        CHarnessWorld::HasDesktop() ? MeasureDuration(runner, ETarget::Desktop)
                                    : std::chrono::microseconds(0)};
    int killed[3] = {};
    int runs[3] = {};
    for (int trial = 1; trial <= trials; ++trial) {
        const CHarnessWorld& world = runner.Reset();
        CTrialChanges changes(runner.Random(), world);
        changes.Make();
        const int pick = std::uniform_int_distribution<int>(0, CHarnessWorld::HasDesktop() ? 9 : 6)(
            runner.Random());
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
            runner.CompareWithReference(
                trial,
                [target](const CHarnessWorld& reference) {
                    return RunProcess(TargetSpec(reference, target));
                },
                changes.UndecidedFiles(refilesAndInstallsOnly));
        }
    }
    char lines[512];
    std::snprintf(lines, sizeof lines,
                  "  killed: %d of %d synchronize HotSyncs, %d of %d desktop-overwrites "
                  "HotSyncs, %d of %d desktop program runs (the others ended first)\n",
                  killed[0], runs[0], killed[1], runs[1], killed[2], runs[2]);
    return PrintFigures("crashtest", runner.Figures(), lines);
}

// The network round: HotSyncs of a stock handheld over loopback NetSync, interrupted.
int RunNetworkRound(const SHarnessOptions& options, int trials) {
    CTrialRunner runner(options.root + "/network", options.seed, EHarnessHandheld::Stock);
    runner.Setup("crashtest, network round");
    std::chrono::microseconds duration{0};
    for (int i = 0; i < 3; ++i) {
        const CHarnessWorld& world = runner.Reset();
        CTrialChanges(runner.Random(), world).Make();
        const auto start = Clock::now();
        world.RunSync();
        duration = std::max(
            duration, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    const char* names[] = {"HotSync Manager killed", "handheld killed", "connection cut"};
    int interrupted[3] = {};
    int runs[3] = {};
    SHarnessFigures& figures = runner.Figures();
    for (int trial = 1; trial <= trials; ++trial) {
        const CHarnessWorld& world = runner.Reset();
        CTrialChanges changes(runner.Random(), world);
        changes.Make();
        const auto cut =
            static_cast<ECut>(std::uniform_int_distribution<int>(0, 2)(runner.Random()));
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, duration.count() * 11 / 10)(runner.Random()));
        runner.KeepReference();
        const SCutOutcome outcome = RunCutHotSync(world, cut, delay);
        const auto index = static_cast<std::size_t>(cut);
        runner.Describe(std::string(names[index]) + " after " + std::to_string(delay.count()) +
                        " us" + (outcome.interrupted ? "" : ", ended first"));
        ++runs[index];
        interrupted[index] += outcome.interrupted ? 1 : 0;
        ++figures.networkTrials;
        figures.stuckSides += outcome.stuck;
        if (outcome.stuck > 0) {
            runner.Note(trial, "a side did not end by itself");
        }
        if (outcome.unreported) {
            ++figures.unreportedFailures;
            runner.Note(trial, "the HotSync Manager said OK of a HotSync the handheld broke off");
        }
        runner.CountTrial();
        const bool cleanBefore = figures.Clean();
        runner.CheckStores(trial);
        if (runner.HealAndCompare(trial, changes, false)) {
            runner.CheckWholeFiles(trial, changes);
            runner.CompareWithReference(
                trial, [](const CHarnessWorld& reference) { return reference.RunSync(); }, {});
        }
        if (cleanBefore && !figures.Clean()) { // the first trial that went wrong tells how
            runner.Note(trial, "the interrupted HotSync printed:\n" + outcome.output);
        }
    }
    char lines[512];
    std::snprintf(lines, sizeof lines,
                  "  interrupted: %d of %d with the HotSync Manager killed, %d of %d with the "
                  "handheld killed, %d of %d with the connection cut (the others ended first)\n",
                  interrupted[0], runs[0], interrupted[1], runs[1], interrupted[2], runs[2]);
    return PrintFigures("crashtest, network round", figures, lines);
}

} // namespace

int main(int argc, char** argv) {
    const SHarnessOptions options = ParseHarnessOptions(
        argc, argv, "crashtest",
        "Kills HotSyncs and desktop saves at random moments, and cuts or kills HotSyncs of a\n"
        "stock handheld over NetSync, and checks that every store loads and that one HotSync\n"
        "heals the catalog.",
        {"local", "network"});
    try {
        int result = 0;
        if (options.round != "network") {
            result = std::max(result, RunLocalRound(options, options.trials));
        }
        if (options.round != "local") {
            const int trials =
                options.round == "network" ? options.trials : std::max(1, options.trials / 5);
            result = std::max(result, RunNetworkRound(options, trials));
        }
        std::filesystem::remove_all(options.root);
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crashtest: %s\n", error.what());
        return 2;
    }
}
