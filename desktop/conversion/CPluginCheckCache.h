#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "desktop/conversion/PluginCheckKey.h"
#include "desktop/pluginhost/PluginVerdict.h"

// The verdict of one check of a module, with what it depends on.
struct SKeptCheck {
    SModuleIdentity identity;
    std::string settings; // SettingsFingerprint when it was checked
    SPluginVerdict verdict;
};

// Checks by module path.
using CKeptChecks = std::map<std::string, SKeptCheck>;

// The checks as the lines of the file (below), and back; none for a text that is malformed.
std::string FormatKeptChecks(const CKeptChecks& checks);
std::optional<CKeptChecks> ParseKeptChecks(std::string_view text);

// The kept checks of converter plug-in modules, by path, in
// $XDG_CACHE_HOME/orvane/converter-checks (default ~/.cache/orvane): the answers of a module
// need asking again only when its file or the settings change. A cache only: a file that is
// missing, damaged or cannot be written costs the next start its checks, nothing else. Its
// lines: a first line "orvane converter checks 1", then per module
// "module =PATH TYPE DEVICE INODE SIZE MODIFIED_NS CHANGED_NS SETTINGS", the verdict's lines
// (PluginVerdict.h) and "end".
class CPluginCheckCache {
public:
    static std::string DefaultPath();

    explicit CPluginCheckCache(std::string path = DefaultPath());

    // Reads the file; a file that cannot be read whole leaves the cache empty.
    void Load();
    const SKeptCheck* Find(const std::string& module) const;
    void Keep(const std::string& module, SKeptCheck check);
    // Forgets every module but these.
    void KeepOnly(const std::set<std::string>& modules);
    // Writes the file when the cache changed since Load; a failure is passed over.
    void Save();

private:
    std::string m_strPath;
    CKeptChecks m_checks;
    bool m_bChanged = false;
};
