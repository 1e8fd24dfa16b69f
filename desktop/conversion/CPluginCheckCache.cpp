#include "desktop/conversion/CPluginCheckCache.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/ipc/XdgPaths.h"

namespace {

constexpr std::string_view kFirstLine = "orvane converter checks 1";

template <typename Number>
bool ReadNumber(std::string_view word, Number& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

std::string ModuleLine(const std::string& module, const SKeptCheck& check) {
    const SModuleIdentity& id = check.identity;
    return "module " + TextWord(module) + " " + std::to_string(id.type) + " " +
           std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
           std::to_string(id.size) + " " + std::to_string(id.modifiedNs) + " " +
           std::to_string(id.changedNs) + " " + TextWord(check.settings) + "\n";
}

// Reads a module line into the path and the check's key.
bool ReadModuleLine(std::string_view line, std::string& module, SKeptCheck& check) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.size() != 9 || words[0] != "module") {
        return false;
    }
    std::optional<std::string> path = ReadTextWord(words[1]);
    std::optional<std::string> settings = ReadTextWord(words[8]);
    SModuleIdentity& id = check.identity;
    if (!path || !settings || !ReadNumber(words[2], id.type) || !ReadNumber(words[3], id.device) ||
        !ReadNumber(words[4], id.inode) || !ReadNumber(words[5], id.size) ||
        !ReadNumber(words[6], id.modifiedNs) || !ReadNumber(words[7], id.changedNs)) {
        return false;
    }
    module = std::move(*path);
    check.settings = std::move(*settings);
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.clear(); // a file cut short is no cache
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string FormatKeptChecks(const CKeptChecks& checks) {
    std::string text = std::string(kFirstLine) + "\n";
    for (const auto& [module, check] : checks) {
        text += ModuleLine(module, check) + FormatVerdict(check.verdict) + "end\n";
    }
    return text;
}

std::optional<CKeptChecks> ParseKeptChecks(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != kFirstLine) {
        return std::nullopt;
    }
    CKeptChecks checks;
    for (std::size_t i = 1; i < lines.size();) {
        std::string module;
        SKeptCheck check;
        if (!ReadModuleLine(lines[i], module, check)) {
            return std::nullopt;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end] != "end") {
            ++end;
        }
        if (end == lines.size()) {
            return std::nullopt;
        }
        std::optional<SPluginVerdict> verdict = ParseVerdict(std::vector<std::string_view>(
            lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(end)));
        if (!verdict) {
            return std::nullopt;
        }
        check.verdict = std::move(*verdict);
        checks[module] = std::move(check);
        i = end + 1;
    }
    return checks;
}

std::string CPluginCheckCache::DefaultPath() {
    return OrvaneCacheFolder() + "/converter-checks";
}

CPluginCheckCache::CPluginCheckCache(std::string path) : m_strPath(std::move(path)) {}

void CPluginCheckCache::Load() {
    m_checks.clear();
    m_bChanged = false;
    std::string text;
    try {
        if (!ReadWholeFile(m_strPath, text)) {
            return;
        }
    } catch (const std::exception&) {
        return;
    }
    std::optional<CKeptChecks> checks = ParseKeptChecks(text);
    if (checks) {
        m_checks = std::move(*checks);
    } else {
        m_bChanged = true; // written anew at the next save
    }
}

const SKeptCheck* CPluginCheckCache::Find(const std::string& module) const {
    const auto found = m_checks.find(module);
    return found != m_checks.end() ? &found->second : nullptr;
}

void CPluginCheckCache::Keep(const std::string& module, SKeptCheck check) {
    m_checks[module] = std::move(check);
    m_bChanged = true;
}

void CPluginCheckCache::KeepOnly(const std::set<std::string>& modules) {
    m_bChanged |= std::erase_if(m_checks, [&](const auto& entry) {
                      return !modules.contains(entry.first);
                  }) > 0;
}

void CPluginCheckCache::Save() {
    if (!m_bChanged) {
        return;
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(m_strPath).parent_path());
        // Unflushed: after a power cut the checks are made again, which is all a loss costs.
        ReplaceFileUnflushed(m_strPath, FormatKeptChecks(m_checks));
        m_bChanged = false;
    } catch (const std::exception&) {
        // The next start checks again.
    }
}
