#include <gtest/gtest.h>

#include <atomic>

#include "conduit/module/CConduitEntryPoints.h"
#include "conduit/module/CPlatformDesktopWindows.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "platform/windows/CWindowRegistration.h"
#include "tests/conduit/ConduitFixture.h"

namespace {

using DesktopWindowsTest = ConduitFixture;

TEST_F(DesktopWindowsTest, OnlyWindowsWithTheTitleAreClosed) {
    std::atomic<int> desktopClosed = 0;
    std::atomic<int> otherClosed = 0;
    CWindowRegistration desktop("OVDesktopFrame", "Jo - Orvane Pro - Desktop",
                                [&] { ++desktopClosed; });
    CWindowRegistration other("OtherFrame", "Orvane Pro", [&] { ++otherClosed; });
    CPlatformDesktopWindows().CloseWindowsTitled("Orvane Pro - Desktop");
    EXPECT_EQ(desktopClosed, 1);
    EXPECT_EQ(otherClosed, 0);
}

TEST_F(DesktopWindowsTest, DesktopProgramSavesBeforeTheHotSyncReadsItsFiles) {
    // The desktop program writes files.dat when its window closes; the HotSync must see it, so
    // it is not taken for a first HotSync, which would run as "handheld overwrites desktop",
    // empty the catalog and fail on the absent OrvaneDB.
    CWindowRegistration desktop("OVDesktopFrame", "Orvane Pro - Desktop",
                                [&] { WriteCatalog({HandheldEntry(5, "Saved", 0)}); });
    CPlatformDesktopWindows windows;
    const CConduitEntryPoints entryPoints({&m_handheld, nullptr, &windows});
    const CSyncProperties properties = Properties(kSyncActionSynchronize);
    const int callback = 0;
    EXPECT_EQ(entryPoints.OpenConduit(&callback, properties.Bytes().data()), 0);
    ASSERT_EQ(ReadCatalog().size(), 1u);
    EXPECT_EQ(ReadCatalog()[0].m_strName, "Saved");
}

} // namespace
