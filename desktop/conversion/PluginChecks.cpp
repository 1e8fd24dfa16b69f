/*
 * Decides for each module whether its kept verdict can be reused, and stores the verdicts that had
 * to be found anew. A first pass answers from the cache or from the file's type and collects the
 * remaining paths, which then go to the plug-in host in one call. The last pass compares each new
 * verdict with the kept one to tell whether it is news, and the cache is saved once at the end.
 */
#include "desktop/conversion/PluginChecks.h"

#include <map>

#include "desktop/conversion/CPluginCheckCache.h"
#include "desktop/conversion/PluginHostRuns.h"
#include "desktop/conversion/PluginHostVerdict.h"

namespace {

// The verdict for a path that names no regular file: nothing is loaded, so a FIFO cannot hang
// the loader.
std::optional<SPluginVerdict> NotAFileVerdict(const SModuleIdentity& identity) {
    if (!identity.Exists()) {
        return SPluginVerdict{EPluginVerdict::NotAFile, "there is no such file", {}};
    }
    if (!identity.IsRegularFile()) {
        return SPluginVerdict{EPluginVerdict::NotAFile, "it is not a regular file", {}};
    }
    return std::nullopt;
}

} // namespace

std::vector<SModuleCheck> CheckPluginModules(const std::vector<std::string>& modules,
                                             const CRegistryTree& settings,
                                             const std::set<std::string>& recheck,
                                             EKeptChecks keep) {
    CPluginCheckCache cache;
    cache.Load();
    const std::string fingerprint = SettingsFingerprint(settings);

    // One check per path, however many keys name it.
    std::map<std::string, SModuleCheck> checks;
    std::vector<std::string> fresh;
    std::vector<std::string> toAsk;
    for (const std::string& module : modules) {
        if (checks.contains(module)) {
            continue;
        }
        // Inserts the entry at once, so that a later duplicate of the path is skipped by the test
        // above.
        SModuleCheck& check = checks[module];
        check.identity = ModuleIdentity(module);
        const SKeptCheck* kept = cache.Find(module);
        if (kept != nullptr && !recheck.contains(module) && kept->identity == check.identity &&
            kept->settings == fingerprint) {
            check.verdict = kept->verdict;
            continue;
        }
        // fresh also holds the paths that are no regular file: they need no host run, but their
        // verdicts are still judged as news and kept.
        fresh.push_back(module);
        if (std::optional<SPluginVerdict> notAFile = NotAFileVerdict(check.identity)) {
            check.verdict = std::move(*notAFile);
        } else {
            toAsk.push_back(module);
        }
    }

    const std::vector<SPluginHostRun> runs = RunPluginHost("query", toAsk);
    std::set<std::string> unchecked;
    for (std::size_t i = 0; i < toAsk.size(); ++i) {
        // The runs come in the order of toAsk, so the index pairs each run with its module.
        SPluginVerdict& verdict = checks[toAsk[i]].verdict;
        if (runs[i].startError.empty()) {
            verdict = QueryVerdict(runs[i]);
        } else {
            verdict = {
                EPluginVerdict::Damaged, "it could not be checked: " + runs[i].startError, {}};
            // This verdict is about the host and not the module, so it is not stored; an entry
            // kept earlier stays as it was.
            unchecked.insert(toAsk[i]);
        }
    }

    for (const std::string& module : fresh) {
        SModuleCheck& check = checks[module];
        // Looked up before Keep stores the new check. The settings are left out of the comparison:
        // if they changed but the same file gets the same verdict, the user has been told already.
        const SKeptCheck* kept = cache.Find(module);
        const bool toldBefore =
            kept != nullptr && kept->identity == check.identity && kept->verdict == check.verdict;
        check.bNews = check.verdict.kind != EPluginVerdict::Usable && !toldBefore;
        if (!unchecked.contains(module)) {
            cache.Keep(module, {check.identity, fingerprint, check.verdict});
        }
    }
    if (keep == EKeptChecks::OnlyTheseModules) {
        cache.KeepOnly({modules.begin(), modules.end()});
    }
    cache.Save();

    std::vector<SModuleCheck> ordered;
    ordered.reserve(modules.size());
    for (const std::string& module : modules) {
        // Copied and not moved, since a path may be listed twice: a, b, a gives three results from
        // two checks.
        ordered.push_back(checks[module]);
    }
    return ordered;
}
