#pragma once

#include <string>

// The counts a harness run ends with, printed as its figures.
struct SHarnessFigures {
    int trials = 0;
    int unreadableFiles = 0;
    int outOfStep = 0;     // catalogs out of step after the healing HotSync
    int healingFailed = 0; // healing HotSyncs that did not end with exit code 0
    int lostChanges = 0;   // queued desktop changes the handheld never showed
    int unreportedFailures = 0;
    // Network trials: files of the handheld not whole after the healing HotSync, and sides of
    // a cut HotSync that did not end by themselves.
    int networkTrials = 0;
    int notWholeFiles = 0;
    int stuckSides = 0;
    // Trials compared with an uninterrupted run of the same changes (the reference), those
    // whose healed catalog lists other files than the reference's handheld holds (files a
    // killed run left behind, or lost), and those whose reference run failed.
    int referenceRuns = 0;
    int unlikeReference = 0;
    int referenceFailed = 0;

    bool Clean() const {
        return unreadableFiles == 0 && outOfStep == 0 && healingFailed == 0 && lostChanges == 0 &&
               unreportedFailures == 0 && unlikeReference == 0 && referenceFailed == 0 &&
               notWholeFiles == 0 && stuckSides == 0;
    }
};

// Prints the common figures; answers the exit code of the harness (0 when all are clean).
int PrintFigures(const std::string& harness, const SHarnessFigures& figures,
                 const std::string& extraLines);
