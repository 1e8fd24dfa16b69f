#include "catalog/IconFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(IconFileNameTest, OnlyNamesThatStayInTheFolderAreSafe) {
    const std::string safe[] = {"Memo Pad",
                                "Date Book...",
                                "a..b",
                                ".hidden",
                                "\xC3\x9C"
                                "ber",
                                "C:\\name",
                                "x"};
    for (const std::string& name : safe) {
        EXPECT_TRUE(IsSafeIconName(name)) << name;
    }
    const std::string unsafe[] = {"",      ".",           "..",      "../up",
                                  "a/b",   "/etc/passwd", "sub/",    std::string("a\0b", 3),
                                  "tab\t", "line\nend",   "del\x7F", "\x1B[0m"};
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(IsSafeIconName(name)) << name;
    }
}

TEST(IconFileNameTest, PathsJoinFolderNameAndSizeSuffix) {
    EXPECT_EQ(IconBitmapPath("/u/Orvane/", "Memo Pad", kIconSmall), "/u/Orvane/Memo Pad_S.bmp");
    EXPECT_EQ(IconBitmapPath("/u/Orvane", "Memo Pad", kIconLarge), "/u/Orvane/Memo Pad_L.bmp");
    EXPECT_EQ(IconBitmapPath("/u/Orvane", "Memo", 7), "/u/Orvane/Memo_L.bmp");
    EXPECT_EQ(IconBitmapPath("/u/Orvane", "../Memo", kIconSmall), std::nullopt);
}

} // namespace
