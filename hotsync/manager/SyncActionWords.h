#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The words of the sync actions (ConduitInterface.h) on the `hotsync` command line and in its
// reports.
namespace SyncActionWords {
// "synchronize", "slow", "handheld", "desktop", "nothing".
std::optional<std::int32_t> Parse(const std::string& word);
// The word of an action, or its number for one without a word.
std::string Word(std::int32_t action);
} // namespace SyncActionWords
