#include "catalog/CardKind.h"

#include <gtest/gtest.h>

namespace {

TEST(CardKindTest, NamesOfKindsAndSlots) {
    struct Case {
        std::uint16_t kind;
        const char* kindName;
        const char* slotName;
    };
    const Case cases[] = {
        {1, "SD Card", "SD Card"},           {2, "Memory Stick", "Memory Stick"},
        {3, "CompactFlash", "CompactFlash"}, {4, "HS Flash", "HS Flash"},
        {0, "Unknown", "Unknown"},           {5, "Unknown", "Unknown"},
        {0x7FFF, "Unknown", "Unknown"},      {0xFFFF, "Unknown", "No Card"},
        {0x8000, "Unknown", "No Card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetCardKindName(c.kind), c.kindName);
        EXPECT_EQ(CardDisplayName(c.kind), c.slotName);
        EXPECT_EQ(IsCardPresent(c.kind), std::string(c.slotName) != "No Card");
    }
}

} // namespace
