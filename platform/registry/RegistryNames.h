#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What may be stored in the registry file. Key paths are written as on the PC platform, key
// names joined by backslashes ("Software\Orvane\User"), below the current user's root.

inline constexpr std::size_t kRegistryMaxKeyNameLength = 255;
inline constexpr std::size_t kRegistryMaxKeyDepth = 512;
inline constexpr std::size_t kRegistryMaxValueNameLength = 16383;

// A key name: 1 to 255 bytes, no backslash, no control character (below 0x20 or 0x7F).
bool IsValidRegistryKeyName(std::string_view name);
// A value name: up to 16383 bytes without control characters; empty is the default value.
bool IsValidRegistryValueName(std::string_view name);
// String data: any bytes but CR, LF and NUL, which the file's one-line form cannot carry.
bool IsValidRegistryString(std::string_view text);

// Splits "Software\Orvane\User" into its key names; "" is the root. Nothing when a name is
// empty or invalid or the path is deeper than kRegistryMaxKeyDepth.
std::optional<std::vector<std::string>> SplitRegistryKeyPath(std::string_view path);
std::string JoinRegistryKeyPath(const std::vector<std::string>& names);
