#include "desktop/frame/CStatusBarPanes.h"

#include <gtest/gtest.h>

#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "desktop/frame/FrameResourceIds.h"
#include "tests/support/TempDir.h"

TEST(CStatusBarPanesTest, MegabytesAlwaysShowOneDigit) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0.0"},
        {1023, "0.9"},
        {1024, "1.0"},
        {1536, "1.5"},
        {2047, "1.9"},
        {1000, "0.9"},
        {8 * 1024 + 102, "8.0"},
        {8 * 1024 + 103, "8.1"},
        {0xFFFFFFFF, "4194303.9"},
    };
    for (const auto& [kb, text] : cases) {
        EXPECT_EQ(CStatusBarPanes::FormatMegabytes(kb), text) << kb;
    }
}

class CStatusBarPanesCardsTest : public testing::Test {
protected:
    CTempDir m_dir;
    COVDeskConfig m_config{m_dir.Path() + "/"};
};

TEST_F(CStatusBarPanesCardsTest, PanesFollowCardPresence) {
    struct SCase {
        std::uint16_t card1, card2;
        std::size_t panes;
    };
    for (const SCase& test :
         {SCase{kCardKindNone, kCardKindNone, 3}, SCase{kCardKindSd, kCardKindNone, 4},
          SCase{kCardKindSd, kCardKindMemoryStick, 5}, SCase{kCardKindNone, kCardKindSd, 3}}) {
        m_config.m_wCard1Kind = test.card1;
        m_config.m_wCard2Kind = test.card2;
        EXPECT_EQ(CStatusBarPanes::Indicators(m_config).size(), test.panes);
        EXPECT_EQ(CStatusBarPanes::Panes(m_config, "Bob").size(), test.panes);
    }
}

TEST_F(CStatusBarPanesCardsTest, TextsAndWidths) {
    m_config.m_wCard1Kind = kCardKindSd;
    m_config.m_wCard2Kind = kCardKindCompactFlash;
    m_config.m_strCard1Name = "SD Card";
    m_config.m_strCard2Name = "CompactFlash";
    m_config.m_dwRamFree = 1536;
    m_config.m_dwRamTotal = 8192;
    m_config.m_dwCard1Free = 1023;
    m_config.m_dwCard1Total = 65536;
    m_config.m_dwCard2Total = 2048;
    const auto panes = CStatusBarPanes::Panes(m_config, "Bob");
    ASSERT_EQ(panes.size(), 5u);
    EXPECT_EQ(panes[0].nId, ID_PANE_MESSAGE);
    EXPECT_EQ(panes[1].nId, ID_PANE_USER);
    EXPECT_EQ(panes[1].strText, "Current User: Bob");
    EXPECT_EQ(panes[1].nWidth, 102);
    EXPECT_EQ(panes[2].nId, ID_PANE_RAM);
    EXPECT_EQ(panes[2].strText, "Ram: 1.5/8.0 M");
    EXPECT_EQ(panes[3].nId, ID_PANE_CARD1);
    EXPECT_EQ(panes[3].strText, "SD Card: 0.9/64.0 M");
    EXPECT_EQ(panes[3].nWidth, 19 * 6);
    EXPECT_EQ(panes[4].nId, ID_PANE_CARD2);
    EXPECT_EQ(panes[4].strText, "CompactFlash: 0.0/2.0 M");
    EXPECT_EQ(CStatusBarPanes::Indicators(m_config)[1].strText, "Some status text to put here");
}

// Each memory present gets a usage bar: the part in use, rounded, and its figures in words.
TEST_F(CStatusBarPanesCardsTest, UsageBarsFollowTheFreeFigures) {
    m_config.m_wCard1Kind = kCardKindSd;
    m_config.m_strCard1Name = "SD Card";
    m_config.m_dwRamFree = 2048;
    m_config.m_dwRamTotal = 8192;
    m_config.m_dwCard1Free = 70000; // raised past the total by queued moves
    m_config.m_dwCard1Total = 65536;
    const auto bars = CStatusBarPanes::UsageBars(m_config);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].nId, ID_PANE_RAM);
    EXPECT_EQ(bars[0].nUsedPercent, 75);
    EXPECT_EQ(bars[0].strToolTip, "Ram: 2.0 M free of 8.0 M (75% used)");
    EXPECT_EQ(bars[1].nId, ID_PANE_CARD1);
    EXPECT_EQ(bars[1].nUsedPercent, 0);

    const std::tuple<std::uint32_t, std::uint32_t, int> cases[] = {
        {0, 0, 0},     {0, 1, 100},   {1, 200, 100},       {2, 200, 99},
        {199, 200, 1}, {200, 200, 0}, {0, 0xFFFFFFFF, 100}};
    for (const auto& [freeKb, totalKb, percent] : cases) {
        EXPECT_EQ(UsedPercent(freeKb, totalKb), percent) << freeKb << " of " << totalKb;
    }
}
