#include "desktop/users/gui/QtText.h"

#include <gtest/gtest.h>

TEST(QtTextTest, Utf8WhenValidElseWindows1252) {
    EXPECT_EQ(TextFromBytes("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(TextFromBytes("Caf\xE9"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(TextFromBytes("\x80 \x99"), QString::fromUtf8("\xE2\x82\xAC \xE2\x84\xA2"));
    EXPECT_EQ(TextFromBytes(""), QString());
    EXPECT_EQ(BytesFromText(QString::fromUtf8("Caf\xC3\xA9")), "Caf\xC3\xA9");
}
