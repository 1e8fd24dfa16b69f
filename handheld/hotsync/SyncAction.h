#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The HotSync Manager's sync actions, as a conduit receives them.
namespace SyncAction {
constexpr std::int32_t kSynchronize = 0;
constexpr std::int32_t kSlow = 1;
constexpr std::int32_t kHandheldOverwrites = 2;
constexpr std::int32_t kDesktopOverwrites = 3;
constexpr std::int32_t kNothing = 6;

// "synchronize", "slow", "handheld", "desktop", "nothing".
std::optional<std::int32_t> Parse(const std::string& word);
// The word of an action, or its number for one without a word.
std::string Word(std::int32_t action);
} // namespace SyncAction
