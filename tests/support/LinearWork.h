#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

// Checks that the work counted for 20,000 items is less than 15 times that for 2,000: ten times
// the items cost linear work ten times as much, and quadratic work a hundred times.
inline void ExpectLinearWork(const std::function<std::uint64_t(std::size_t items)>& work,
                             const char* what) {
    const std::uint64_t small = work(2000);
    const std::uint64_t large = work(20000);
    EXPECT_LT(large, 15 * small) << small << " " << what << " for 2,000, " << large
                                 << " for 20,000";
}
