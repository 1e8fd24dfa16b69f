#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

// Checks that the work counted for ten times `small` items (20,000 unless told) is less than 15
// times that for `small`: ten times the items cost linear work ten times as much, and quadratic
// work a hundred times.
inline void ExpectLinearWork(const std::function<std::uint64_t(std::size_t items)>& work,
                             const char* what, std::size_t small = 2000) {
    const std::size_t large = 10 * small;
    const std::uint64_t smallWork = work(small);
    const std::uint64_t largeWork = work(large);
    EXPECT_LT(largeWork, 15 * smallWork)
        << smallWork << " " << what << " for " << small << ", " << largeWork << " for " << large;
}
