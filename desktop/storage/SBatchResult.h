#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What one batch of moves or deletions did, file by file.
struct SBatchResult {
    int nDone = 0;             // moves or deletions queued (or carried out, for a pending install)
    int nUnchanged = 0;        // already where they were to go, or left out by the folder's filter
    int nRefused = 0;          // a rule said no and its message was shown
    int nDeclined = 0;         // the overwrite question was answered anything but Yes
    std::uint32_t dwBytes = 0; // the sizes of the moved files added up
    bool bSaved = true;        // files.dat holds the batch (true too when nothing changed)
    // Pending installs that took the name of their new place (old name, new name), so that
    // their PC file links can follow.
    std::vector<std::pair<std::string, std::string>> renamed;

    // Files the batch was asked to handle but did not: refused or declined.
    int NotDone() const { return nRefused + nDeclined; }
};
