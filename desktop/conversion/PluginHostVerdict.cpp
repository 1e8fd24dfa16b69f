/*
 * Turns the outcome of a plug-in host run into a verdict, and a verdict into text for the user.
 * QueryVerdict first asks HostRunFailure why the run broke off and parses the reported lines only
 * when there is no such reason. The reason becomes the verdict's detail, which the two message
 * functions put after their own words, so it is phrased as a clause without a full stop.
 */
#include "desktop/conversion/PluginHostVerdict.h"

#include <cstring>
#include <string_view>

namespace {

std::string LimitText(std::chrono::milliseconds limit) {
    const long ms = static_cast<long>(limit.count());
    // 20000 ms gives "20 s", 1500 ms gives "1500 ms".
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// "while loading" or "in ENTRY_POINT".
std::string AtStage(const std::string& stage) {
    // An empty stage means the host ended before it reported any step, which counts as loading.
    return stage == "load" || stage.empty() ? "while loading" : "in " + stage;
}

std::string StageName(const std::string& stage) {
    return stage == "load" || stage.empty() ? "loading" : stage;
}

} // namespace

std::string HostRunFailure(const SPluginHostRun& run) {
    // The two kills are tested first: RunPluginHost sets neither signal nor exit code for them, so
    // further down they could pass for a process that ended by itself with exit code -1.
    if (run.bOverflowed) {
        return "it reported more than " + std::to_string(kMaxHostReport) + " bytes " +
               AtStage(run.lastStage);
    }
    if (run.bTimedOut) {
        return "it did not finish " + StageName(run.lastStage) + " within " + LimitText(run.limit);
    }
    // Tested before bEnded, so a crash after the complete report, for example while the process
    // shuts down, still counts as a failure.
    if (run.signal) {
        return "it crashed " + AtStage(run.lastStage) + " (" + ::strsignal(*run.signal) + ")";
    }
    // The exit code matters only here: a run that reported to its end is accepted whatever code it
    // returned.
    if (!run.bEnded) {
        return "it ended its process " + AtStage(run.lastStage) + " (exit code " +
               std::to_string(run.exitCode.value_or(-1)) + ")";
    }
    return {};
}

SPluginVerdict QueryVerdict(const SPluginHostRun& run) {
    if (std::string failure = HostRunFailure(run); !failure.empty()) {
        return {EPluginVerdict::Damaged, std::move(failure), {}};
    }
    // The views point into run.result, so they are valid only as long as run is.
    const std::vector<std::string_view> lines(run.result.begin(), run.result.end());
    std::optional<SPluginVerdict> verdict = ParseVerdict(lines);
    // Damaged and NotAFile are verdicts given on this side, about a failed run or a path that is
    // never loaded; a report that claims one of them is treated as unreadable.
    if (!verdict || verdict->kind == EPluginVerdict::Damaged ||
        verdict->kind == EPluginVerdict::NotAFile) {
        return {EPluginVerdict::Damaged, "its report cannot be read", {}};
    }
    return std::move(*verdict);
}

std::string LeftOutMessage(const std::string& path, const SPluginVerdict& verdict) {
    switch (verdict.kind) {
    case EPluginVerdict::NotLoadable:
        return "Failed load library of Plug-In " + path;
    case EPluginVerdict::NoEntryPoint:
        return "Failed to get function pts for Plug-In " + path + ", could not load";
    case EPluginVerdict::OutOfRange:
    case EPluginVerdict::NotAFile:
        return "Failed load library of Plug-In " + path + ": " + verdict.detail;
    case EPluginVerdict::Damaged:
        return "Plug-In " + path + " is damaged: " + verdict.detail + "; it is left out";
    case EPluginVerdict::Usable:
        break;
    }
    return {};
}

std::string VerdictReason(const SPluginVerdict& verdict) {
    switch (verdict.kind) {
    case EPluginVerdict::NotLoadable:
        return "it cannot be loaded: " + verdict.detail;
    case EPluginVerdict::NoEntryPoint:
        return "it lacks the entry point " + verdict.detail;
    case EPluginVerdict::OutOfRange:
        return "its answers are out of range: " + verdict.detail;
    case EPluginVerdict::NotAFile:
        // This detail is a whole clause already, such as "there is no such file", and needs no
        // words before it.
        return verdict.detail;
    case EPluginVerdict::Damaged:
        return "the module is damaged: " + verdict.detail;
    case EPluginVerdict::Usable:
        break;
    }
    return {};
}
