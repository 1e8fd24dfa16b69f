#pragma once

#include <set>
#include <string>
#include <vector>

#include "desktop/conversion/PluginCheckKey.h"
#include "desktop/pluginhost/PluginVerdict.h"
#include "platform/registry/CRegistryTree.h"

// The check of a converter plug-in module: what it is, asked once per change of its file or of
// the settings in a child process (the plug-in host) with a time limit, and kept
// (CPluginCheckCache) so that an unchanged module is not asked again.
struct SModuleCheck {
    SPluginVerdict verdict;
    SModuleIdentity identity; // the file the verdict is about
    // The verdict is news: a module that is left out for a reason not told before (a check of
    // the same file that found the same is not news). A usable module is never news.
    bool bNews = false;
};

// Which kept checks stay: those of the modules checked (a full load) or all of them.
enum class EKeptChecks { OnlyTheseModules, AllModules };

// The checks of the modules, in their order; `settings` is the registry as the caller read
// it. A module in `recheck` is asked again whatever is kept. A module whose host cannot be
// started is Damaged with the reason and news, and nothing is kept of it.
std::vector<SModuleCheck> CheckPluginModules(const std::vector<std::string>& modules,
                                             const CRegistryTree& settings,
                                             const std::set<std::string>& recheck,
                                             EKeptChecks keep);
