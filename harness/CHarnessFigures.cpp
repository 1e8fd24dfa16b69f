#include "harness/CHarnessFigures.h"

#include <cstdio>

int PrintFigures(const std::string& harness, const SHarnessFigures& figures,
                 const std::string& extraLines) {
    constexpr int kTargetTrials = 1000;
    std::printf("%s: %d trials\n%s", harness.c_str(), figures.trials, extraLines.c_str());
    std::printf("  unreadable files: %d\n", figures.unreadableFiles);
    std::printf("  catalogs out of step after the healing HotSync: %d\n", figures.outOfStep);
    std::printf("  healing HotSyncs that failed: %d\n", figures.healingFailed);
    std::printf("  queued changes lost: %d\n", figures.lostChanges);
    std::printf("  failures not reported: %d\n", figures.unreportedFailures);
    if (figures.networkTrials > 0) {
        std::printf("  handheld files not whole after the healing HotSync: %d\n",
                    figures.notWholeFiles);
        std::printf("  sides of a cut HotSync that did not end by themselves: %d\n",
                    figures.stuckSides);
    }
    if (figures.referenceRuns > 0) {
        std::printf("  healed catalogs unlike the uninterrupted run's handheld (files left behind "
                    "or lost): %d of %d\n",
                    figures.unlikeReference, figures.referenceRuns);
        std::printf("  uninterrupted reference runs that failed: %d\n", figures.referenceFailed);
    }
    if (!figures.Clean()) {
        std::printf("%s: FAILED\n", harness.c_str());
        return 1;
    }
    std::printf("%s: %s\n", harness.c_str(),
                figures.trials >= kTargetTrials
                    ? "target met (1,000 trials or more, every figure 0)"
                    : "every figure 0 (the target asks for 1,000 trials)");
    return 0;
}
