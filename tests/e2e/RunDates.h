#pragma once

// Files of two HotSync runs compared byte for byte but for the dates each run stamped: a 32-bit
// value that is a Palm date within its own run's time in both files, at the same place and in
// either byte order (the desktop's files are little-endian, the handheld's big-endian), counts
// as equal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Palm dates of a run: from its start to its end, a second either side.
struct SRunTime {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool Holds(std::uint32_t date) const { return date >= from && date <= to; }
};

// The Palm dates from now on, until Close.
SRunTime StartRunTime();
void CloseRunTime(SRunTime& time);

// Where two files first differ other than by their runs' dates, or nullopt when they do not.
std::optional<std::size_t> FirstDifference(const std::vector<std::uint8_t>& ours,
                                           const SRunTime& ourTime,
                                           const std::vector<std::uint8_t>& theirs,
                                           const SRunTime& theirTime);

// The bytes around `at`, in hex, the one at `at` in brackets.
std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t at);
