/*
 * Carries one trial from a fresh device copy to counted findings. Setup fills the pristine world
 * once; for each trial Reset copies it over the work world, the caller makes its changes there,
 * KeepReference copies the result, and only then comes the damaging run. The checks afterwards add
 * what they find to the shared figures and print it through Note, so a difference is counted and
 * does not stop the harness.
 */
#include "harness/CTrialRunner.h"

#include <cstdio>
#include <filesystem>

#include "harness/CatalogAgreement.h"
#include "harness/StoreCheck.h"

namespace fs = std::filesystem;

CTrialRunner::CTrialRunner(const std::string& root, unsigned seed, EHarnessHandheld handheld)
    : m_strRoot(root), m_pristine(root + "/pristine", handheld), m_work(root + "/work", handheld),
      m_reference(root + "/reference", handheld), m_random(seed) {}

void CTrialRunner::Setup(const std::string& harness) {
    constexpr int kRamFiles = 250;
    constexpr int kCardFiles = 250;
    std::printf("%s: making a %sdevice of several hundred files in %s\n", harness.c_str(),
                m_pristine.IsStock() ? "stock " : "", m_strRoot.c_str());
    std::fflush(stdout);
    // Must come before Create: whatever already lies under the root is deleted, so no earlier
    // run's world mixes with the new one.
    fs::remove_all(m_strRoot);
    fs::create_directories(m_strRoot);
    m_pristine.Create(kRamFiles, kCardFiles);
}

const CHarnessWorld& CTrialRunner::Reset() {
    // Without the removal, files that the last trial added would survive the copy and show up in
    // this one.
    fs::remove_all(m_work.Root());
    CopyFolder(m_pristine.Root(), m_work.Root());
    return m_work;
}

void CTrialRunner::CountTrial() {
    constexpr int kProgressEvery = 100;
    // The count goes up before the test, so lines appear at 100, 200 and so on, not at 0.
    if (++m_figures.trials % kProgressEvery == 0) {
        std::printf("  %d trials done\n", m_figures.trials);
        std::fflush(stdout);
    }
}

void CTrialRunner::Note(int trial, const std::string& line) const {
    std::printf("  trial %d (%s): %s\n", trial, m_strTrial.c_str(), line.c_str());
    std::fflush(stdout);
}

bool CTrialRunner::CheckStores(int trial) {
    const std::vector<std::string> unreadable = UnreadableFiles(m_work);
    for (const std::string& file : unreadable) {
        Note(trial, "unreadable: " + file);
    }
    m_figures.unreadableFiles += static_cast<int>(unreadable.size());
    return unreadable.empty();
}

// True means only that the healing HotSync ended with exit code 0; differences and lost changes
// are counted and still give true. Being out of step adds at most one per trial, while three lost
// changes add three.
bool CTrialRunner::HealAndCompare(int trial, const CTrialChanges& changes,
                                  bool refilesAndInstallsOnly) {
    const SProcessOutcome healing = m_work.RunSync();
    if (healing.exitCode != 0) {
        ++m_figures.healingFailed;
        Note(trial, "the healing HotSync failed: " + healing.output);
        return false;
    }
    const std::string difference = CompareWithFreshSlowSync(m_work, m_strRoot + "/check");
    if (!difference.empty()) {
        ++m_figures.outOfStep;
        Note(trial, "out of step: " + difference);
    }
    for (const std::string& lost : changes.LostChanges(refilesAndInstallsOnly)) {
        ++m_figures.lostChanges;
        Note(trial, "lost: " + lost);
    }
    return true;
}

void CTrialRunner::CheckWholeFiles(int trial, const CTrialChanges& changes) {
    for (const std::string& file : NotWholeFiles(m_work, changes.CardInstalls())) {
        ++m_figures.notWholeFiles;
        Note(trial, "not whole: " + file);
    }
}

void CTrialRunner::KeepReference() {
    fs::remove_all(m_reference.Root());
    CopyFolder(m_work.Root(), m_reference.Root());
}

void CTrialRunner::CompareWithReference(
    int trial, const std::function<SProcessOutcome(const CHarnessWorld&)>& target,
    const std::set<std::string>& ignored) {
    // Counted once per call, although two runs follow.
    ++m_figures.referenceRuns;
    // The target goes first and the HotSync second, as in the work world. Both alter the kept
    // copy, so each comparison needs a new KeepReference.
    for (const auto& run :
         {target, std::function<SProcessOutcome(const CHarnessWorld&)>(
                      [](const CHarnessWorld& world) { return world.RunSync(); })}) {
        const SProcessOutcome outcome = run(m_reference);
        if (outcome.exitCode != 0) {
            ++m_figures.referenceFailed;
            Note(trial, "the uninterrupted reference run failed: " + outcome.output);
            return;
        }
    }
    const std::string difference = CompareWithReferenceDevice(m_work, m_reference, ignored);
    if (!difference.empty()) {
        ++m_figures.unlikeReference;
        Note(trial, "unlike the uninterrupted run: " + difference);
    }
}
