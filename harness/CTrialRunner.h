#pragma once

#include <functional>
#include <random>
#include <set>
#include <string>

#include "harness/CHarnessFigures.h"
#include "harness/CHarnessWorld.h"
#include "harness/CTrialChanges.h"

// What every trial of a harness shares: a pristine world made once (a generated device of
// several hundred files after its first HotSync), a work world reset to it before each trial,
// and the checks after the damaging run: every store loads, one normal HotSync succeeds and
// brings the catalog into exact agreement with the handheld, no queued change is lost.
class CTrialRunner {
public:
    CTrialRunner(const std::string& root, unsigned seed,
                 EHarnessHandheld handheld = EHarnessHandheld::WithApplication);

    // Makes the pristine world: 250 generated databases in RAM and 250 files on the card
    // besides the stock content, after their first HotSync.
    void Setup(const std::string& harness);
    const CHarnessWorld& Reset();

    // Counts the unreadable stores of the work world; true when there are none.
    bool CheckStores(int trial);
    // The healing HotSync and the checks after it; false when the healing HotSync failed.
    bool HealAndCompare(int trial, const CTrialChanges& changes, bool refilesAndInstallsOnly);
    // Counts the files of the work world's handheld that are not whole: a database in RAM or
    // on the card that does not load, a card install unlike its PC file, a temporary file.
    void CheckWholeFiles(int trial, const CTrialChanges& changes);

    // Keeps a copy of the work world as the trial's changes left it, before the damaging run.
    void KeepReference();
    const CHarnessWorld& Reference() const { return m_reference; }
    // Runs `target` to its end on the kept copy, then the healing HotSync, and checks that the
    // healed work world lists the files the copy's handheld then holds (files named in
    // `ignored` left out): a killed run must leave nothing behind that an uninterrupted one
    // does not.
    void CompareWithReference(int trial,
                              const std::function<SProcessOutcome(const CHarnessWorld&)>& target,
                              const std::set<std::string>& ignored);

    const CHarnessWorld& World() const { return m_work; }
    std::mt19937& Random() { return m_random; }
    SHarnessFigures& Figures() { return m_figures; }
    // Counts the trial and prints a progress line every 100 trials.
    void CountTrial();
    // What the trial did, shown with every line Note prints for it.
    void Describe(const std::string& what) { m_strTrial = what; }
    void Note(int trial, const std::string& line) const;

private:
    std::string m_strRoot;
    CHarnessWorld m_pristine;
    CHarnessWorld m_work;
    CHarnessWorld m_reference;
    std::mt19937 m_random;
    SHarnessFigures m_figures;
    std::string m_strTrial;
};
