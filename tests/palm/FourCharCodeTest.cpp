#include "palm/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

TEST(FourCharCodeTest, FirstCharacterIsTheMostSignificantByte) {
    static_assert(PalmCode("appl") == 0x6170706Cu);
    EXPECT_EQ(PalmCodeText(0x6170706Cu), "appl");
    EXPECT_EQ(PalmCodeFromText("ab"), PalmCode("ab  "));
    EXPECT_EQ(PalmCodeText(PalmCode("\xe9t\xe9!")), "\xe9t\xe9!") << "high bytes survive";
}

TEST(FourCharCodeTest, ACodeThatIsNotPrintableShowsAsHex) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {PalmCode("OVRQ"), "OVRQ"},
        {PalmCode("a b~"), "a b~"},
        {0, "0x00000000"},
        {0x6170707Fu, "0x6170707F"},            // DEL
        {PalmCode("\xe9t\xe9!"), "0xE974E921"}, // a high byte, negative as a char
        {0x1F202020u, "0x1F202020"},            // a control character first
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(PalmCodeOrHex(code), text);
    }
}

} // namespace
