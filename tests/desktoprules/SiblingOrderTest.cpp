// The alphabetical place of folder items among their siblings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/views/CSiblingOrder.h"

namespace {

TEST(SiblingOrderTest, NamesSortCaseInsensitivelyAndEqualNamesKeepTheirOrder) {
    // The siblings are already in order without regard to case, which the search for a position
    // builds on.
    const std::vector<std::string> siblings{"Beta", "delta", "Gamma"};
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "alpha"), 0u);
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "Charlie"), 1u);
    // "DELTA" equals "delta" and goes behind it, at 2 and not 1.
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "DELTA"), 2u);
    EXPECT_EQ(CSiblingOrder::InsertPosition(siblings, "zulu"), 3u);
    // The result holds indexes into the input: A, a, b, C are at 1, 2, 0, 3, and the equal "A" and
    // "a" keep their order.
    EXPECT_EQ(CSiblingOrder::SortedOrder({"b", "A", "a", "C"}),
              (std::vector<std::size_t>{1, 2, 0, 3}));
}

} // namespace
