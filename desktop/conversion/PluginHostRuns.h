#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Runs of the plug-in host (desktop/pluginhost/main.cpp), the program that loads a converter
// plug-in module in a process of its own: a module that crashes, hangs or ends its process there
// is reported instead of taking its caller with it.

// One finished run of the host on a module.
struct SPluginHostRun {
    std::string startError;          // the host could not be started; nothing else is set
    std::string lastStage;           // the step reported last: "load" or an entry point
    std::vector<std::string> result; // the lines reported after the last stage
    bool bEnded = false;             // it reported to its end ("end")
    bool bTimedOut = false;          // it was killed when the time limit passed
    bool bOverflowed = false;        // it was killed for reporting more than kMaxHostReport
    std::optional<int> exitCode;     // how it ended otherwise
    std::optional<int> signal;
    std::chrono::milliseconds limit{0};
};

// A report that long holds the largest answers within bounds many times over.
inline constexpr std::size_t kMaxHostReport = 4 * 1024 * 1024;

// How long one run may take: ORVANE_PLUGIN_TIME_LIMIT_MS when it holds a number of milliseconds
// (1 to 3,600,000), else 20 seconds, which leaves a plug-in time to start its converter.
std::chrono::milliseconds PluginHostTimeLimit();

// Runs the host with `action` (query, register or unregister) on each module, several at once,
// each within the time limit; a run still going then is killed. The runs come in the order of
// the modules. The host ends by itself when this process ends.
std::vector<SPluginHostRun> RunPluginHost(const std::string& action,
                                          const std::vector<std::string>& modules);
