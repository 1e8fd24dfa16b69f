#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/registry/NameCompare.h"

namespace {

// The order spelled out one byte at a time.
int ReferenceCompare(const std::string& a, const std::string& b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int{c}; };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int x = fold(static_cast<unsigned char>(a[i]));
        const int y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

int Sign(int order) {
    return (order > 0) - (order < 0);
}

TEST(NameCompareTest, OrdersNamesAsTheirFoldedBytes) {
    struct Case {
        std::string a;
        std::string b;
        int order;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"Memo", "memo", 0},
        {"MemoPad", "memopae", -1},
        {"ABCDEFGHIJ", "abcdefghij", 0},
        {"abcdefghIJ", "ABCDEFGHik", -1}, // differs in the tail word of a long name
        {"abcdefgh", "abcdefgha", -1},    // equal words, then the length decides
        {"Z", "[", 1},                    // 'Z' compares as 'z', which follows '['
        {"[", "a", -1},
        {"@", "A", -1},
        {"`", "a", -1},
        {"{", "z", 1},
        {"\xC1", "a", 1}, // bytes from 0x80 are not letters and compare unsigned
        {"\xE1", "\xC1", 1},
        {std::string("a\0b", 3), "a", 1}, // a NUL is a byte like any other
        {std::string("ab", 2), std::string("ab\0", 3), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareNamesNoCase(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareNamesNoCase(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    }
}

TEST(NameCompareTest, AgreesWithTheByteByByteOrderOnRandomNames) {
    // Bytes near the letters' edges and above 0x7F, lengths across word boundaries, and names
    // that share long prefixes.
    const std::string alphabet = std::string("@AZ[`az{\x7F\x80\xC1\xDA\xFF", 13) + '\0';
    std::mt19937 random(7);
    auto name = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string prefix = name(random() % 12);
        const std::string a = prefix + name(random() % 10);
        const std::string b = prefix + name(random() % 10);
        ASSERT_EQ(Sign(CompareNamesNoCase(a, b)), ReferenceCompare(a, b));
        ASSERT_EQ(NamesEqualNoCase(a, b), ReferenceCompare(a, b) == 0);
    }
}

TEST(NameCompareTest, FoldedWordsOrderAsTheirNames) {
    EXPECT_EQ(FoldedNameWord("ABCDEFGHIJ", 0), FoldedNameWord("abcdefghij", 0));
    EXPECT_EQ(FoldedNameWord("abcdefghij", 8), FoldedNameWord("IJ", 0));
    EXPECT_EQ(FoldedNameWord("abc", 3), 0u);
    EXPECT_LT(FoldedNameWord("abc", 0), FoldedNameWord("abd", 0));
    EXPECT_GT(FoldedNameWord("Z", 0), FoldedNameWord("[", 0));
}

} // namespace
