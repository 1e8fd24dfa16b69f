#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/CHarnessWorld.h"

// The changes of one trial, made before the HotSync or desktop run that is killed: a person
// on the handheld adds, deletes and refiles files and makes a folder; the user on the desktop
// queues deletions, refilings, moves onto the card and card installs (on other files than the
// handheld's changes touch). Afterwards LostChanges tells which desktop changes the handheld
// does not show.
class CTrialChanges {
public:
    CTrialChanges(std::mt19937& random, const CHarnessWorld& world);

    void Make();
    // The queued desktop changes that the handheld does not show after the healing HotSync,
    // one line each. Deletions and moves are left out when refilesAndInstallsOnly is set: a
    // completed "desktop overwrites handheld" loses them by design (it rewrites OrvaneDB
    // without them and sends no request).
    std::vector<std::string> LostChanges(bool refilesAndInstallsOnly) const;
    // The files whose end two runs of the changes may leave differently: none, or with
    // refilesAndInstallsOnly (by their RAM and card names) the files of the queued deletions
    // and moves and those the handheld changed, whose changes a completed "desktop overwrites
    // handheld" loses while a killed one's healing HotSync may still carry them out.
    std::set<std::string> UndecidedFiles(bool refilesAndInstallsOnly) const;
    // The queued card installs: the card path each must end at, and its PC file.
    std::vector<std::pair<std::string, std::string>> CardInstalls() const;

private:
    struct SExpected {
        enum class EKind { Deleted, Refiled, MovedToCard, InstalledOnCard } kind;
        std::uint32_t folderId = 0;
        std::string name;
    };

    void ChangeHandheld();
    // A person's changes on a stock handheld, which has no folders: files deleted and added.
    void ChangeStockHandheld();
    void ChangeDesktop();
    int Count(int most) { return std::uniform_int_distribution<int>(0, most)(m_random); }

    std::mt19937& m_random;
    const CHarnessWorld& m_world;
    std::set<std::uint32_t> m_touched;    // record ids the handheld's changes touched
    std::set<std::string> m_touchedNames; // and the names of their files
    std::vector<SExpected> m_expected;
};
