/*
 * Decides which names and strings the registry accepts and converts key paths between one string
 * and a list of names.
 */
#include "platform/registry/RegistryNames.h"

#include <algorithm>

namespace {

bool IsControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20 without
    // the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool IsValidRegistryKeyName(std::string_view name) {
    return !name.empty() && name.size() <= kRegistryMaxKeyNameLength &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '\\' || IsControl(c); });
}

bool IsValidRegistryValueName(std::string_view name) {
    return name.size() <= kRegistryMaxValueNameLength &&
           std::none_of(name.begin(), name.end(), IsControl);
}

bool IsValidRegistryString(std::string_view text) {
    // The length 3 is needed because a view built from the bare literal would stop at the NUL and
    // not search for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::optional<std::vector<std::string>> SplitRegistryKeyPath(std::string_view path) {
    std::vector<std::string> names;
    if (path.empty()) {
        return names;
    }
    for (;;) {
        const auto separator = path.find('\\');
        const std::string_view name = path.substr(0, separator);
        // The depth is tested before appending, so 512 names pass and a 513th fails. A trailing or
        // doubled backslash yields an empty name and fails too.
        if (!IsValidRegistryKeyName(name) || names.size() == kRegistryMaxKeyDepth) {
            return std::nullopt;
        }
        names.emplace_back(name);
        if (separator == std::string_view::npos) {
            return names;
        }
        path.remove_prefix(separator + 1);
    }
}

std::string JoinRegistryKeyPath(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) {
        if (!path.empty()) {
            path += '\\';
        }
        path += name;
    }
    return path;
}
