#include "palm/LineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(LineEndsTest, APcLineEndIsNeverSplitByTheLimit) {
    bool cut = false;
    EXPECT_EQ(FromHandheldLineEnds("A\nB", 2, cut), "A");
    EXPECT_TRUE(cut);
    EXPECT_EQ(FromHandheldLineEnds("A\nB", 3, cut), "A\r\n");
    EXPECT_TRUE(cut);
    EXPECT_EQ(FromHandheldLineEnds("A\n", 3, cut), "A\r\n");
    EXPECT_FALSE(cut);
}

TEST(LineEndsTest, EveryKindOfLineEndBecomesOneLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\nb"},     {"a\rb", "a\nb"}, {"a\nb", "a\nb"},
        {"a\r\r\nb", "a\n\nb"}, {"a\r", "a\n"},   {"\n\r", "\n\n"},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(WithPlainLineEnds(text), plain) << text;
    }
}

} // namespace
