#include "tests/e2e/RunDates.h"

#include <algorithm>
#include <sstream>

#include "palm/PalmDate.h"

namespace {

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t byte = bytes[at + (bigEndian ? i : 3 - i)];
        value = value << 8 | byte;
    }
    return value;
}

// Whether the four bytes at `at` hold a date of each run in either byte order (the desktop's
// files are little-endian, the handheld's big-endian).
bool DatesOfTheirRuns(const std::vector<std::uint8_t>& ours, const SRunTime& ourTime,
                      const std::vector<std::uint8_t>& theirs, const SRunTime& theirTime,
                      std::size_t at) {
    for (const bool bigEndian : {true, false}) {
        if (ourTime.Holds(Word(ours, at, bigEndian)) &&
            theirTime.Holds(Word(theirs, at, bigEndian))) {
            return true;
        }
    }
    return false;
}

} // namespace

SRunTime StartRunTime() {
    return {PalmDateNow() - 1, 0};
}

void CloseRunTime(SRunTime& time) {
    time.to = PalmDateNow() + 1;
}

std::optional<std::size_t> FirstDifference(const std::vector<std::uint8_t>& ours,
                                           const SRunTime& ourTime,
                                           const std::vector<std::uint8_t>& theirs,
                                           const SRunTime& theirTime) {
    const std::size_t common = std::min(ours.size(), theirs.size());
    std::size_t at = 0;
    while (at < common) {
        if (ours[at] == theirs[at]) {
            ++at;
            continue;
        }
        // A date that covers this byte starts at most three bytes before it.
        std::optional<std::size_t> date;
        for (std::size_t start = at >= 3 ? at - 3 : 0; start <= at && start + 4 <= common;
             ++start) {
            if (DatesOfTheirRuns(ours, ourTime, theirs, theirTime, start)) {
                date = start;
                break;
            }
        }
        if (!date) {
            return at;
        }
        at = *date + 4;
    }
    return ours.size() == theirs.size() ? std::nullopt : std::optional(common);
}

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::ostringstream text;
    text << std::hex;
    for (std::size_t i = at >= 8 ? at - 8 : 0; i < std::min(bytes.size(), at + 8); ++i) {
        text << (i == at ? "[" : " ") << static_cast<int>(bytes[i]) << (i == at ? "]" : "");
    }
    return text.str();
}
