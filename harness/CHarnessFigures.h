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

    bool Clean() const {
        return unreadableFiles == 0 && outOfStep == 0 && healingFailed == 0 && lostChanges == 0 &&
               unreportedFailures == 0;
    }
};

// Prints the common figures; answers the exit code of the harness (0 when all are clean).
int PrintFigures(const std::string& harness, const SHarnessFigures& figures,
                 const std::string& extraLines);
