#include "desktop/layout/CWindowLayout.h"

#include <gtest/gtest.h>

#include "platform/registry/CRegistryKey.h"
#include "tests/support/TempDir.h"

namespace {

TEST(CWindowLayoutTest, ALayoutComesBackAsItWasKept) {
    CTempHome home;
    EXPECT_FALSE(CWindowLayout::Load()) << "nothing kept yet";
    const SWindowLayout layout{1000, 700, false, 310, {250, 35, 0, 90, 100, 140}};
    ASSERT_TRUE(CWindowLayout::Save(layout));
    EXPECT_EQ(CWindowLayout::Load(), layout);
}

// A registry edited by hand keeps what is usable of it and drops the rest, so the window can
// always be seen and used.
TEST(CWindowLayoutTest, ValuesOutOfRangeAreNotKept) {
    CTempHome home;
    CRegistryKey key;
    ASSERT_EQ(key.Create(CWindowLayout::kKey), ERegResult::Success);
    key.WriteDword("Width", 50);
    key.WriteDword("Height", 600);
    key.WriteDword("Maximized", 0);
    key.WriteDword("TreeWidth", 0xFFFFFFFF);
    key.WriteString("ColumnWidths", "200,x,-5,99999,,120,7");
    const std::optional<SWindowLayout> layout = CWindowLayout::Load();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->nWidth, 0) << "a window 50 pixels wide is not kept, nor its height";
    EXPECT_EQ(layout->nHeight, 0);
    EXPECT_FALSE(layout->bMaximized);
    EXPECT_EQ(layout->nTreeWidth, 0);
    EXPECT_EQ(layout->columnWidths, (std::vector<int>{200, 0, 0, 0, 0, 120, 7}));

    key.WriteString("Maximized", "yes"); // the wrong type reads as the first start's choice
    EXPECT_TRUE(CWindowLayout::Load()->bMaximized);
    EXPECT_EQ(CWindowLayout::ParseColumnWidths(""), std::vector<int>{});
    EXPECT_EQ(CWindowLayout::ColumnWidthsText({200, 0, -3}), "200,0,0");
}

} // namespace
