#pragma once

#include <string>

#include "desktop/conversion/PluginHostRuns.h"
#include "desktop/pluginhost/PluginVerdict.h"

// What the runs of the plug-in host say about a converter plug-in module, in words for the user.

// Why a run that did not report to its end failed, with the step it was at: "it crashed in
// OV_GetExtensions (Aborted)", "it did not finish loading within 20 s", "it ended its process in
// OV_IsModuleInstalled (exit code 0)", "it reported more than 4194304 bytes"; empty for a run
// that reported to its end. Not for a run whose host could not be started.
std::string HostRunFailure(const SPluginHostRun& run);

// The verdict of a query run: the host's when it reported one to its end, else Damaged with
// the failure. A report that cannot be read counts as damage too.
SPluginVerdict QueryVerdict(const SPluginHostRun& run);

// The message that tells the user a module is left out, naming its path: "Failed load library
// of Plug-In PATH" for a library the loader refuses, "Failed to get function pts for Plug-In
// PATH, could not load" for a missing entry point, "Failed load library of Plug-In PATH: WHY"
// for answers out of range and a path that is no regular file, "Plug-In PATH is damaged: HOW;
// it is left out" for a module that crashed, hung or ended its process. Not for a usable one.
std::string LeftOutMessage(const std::string& path, const SPluginVerdict& verdict);

// Why the module cannot be used, for a text that names the module already: "the module is
// damaged: it crashed in ...", "its answers are out of range: ...", "it cannot be loaded: ...",
// "it lacks the entry point ...", "it is not a regular file". Empty for a usable one.
std::string VerdictReason(const SPluginVerdict& verdict);
