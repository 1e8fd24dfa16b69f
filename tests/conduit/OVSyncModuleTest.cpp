#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "conduit/module/OVSyncExports.h"
#include "platform/processes/CDynamicLibrary.h"

namespace {

// The module as the HotSync Manager loads it: the six exports found by name.
TEST(OVSyncModuleTest, ExportsAreFoundByNameAndAnswer) {
    CDynamicLibrary module;
    ASSERT_TRUE(module.Load(ORVANE_OVSYNC_PATH)) << module.ErrorText();
    auto getName = module.Entry<decltype(&GetConduitName)>("GetConduitName");
    auto getVersion = module.Entry<decltype(&GetConduitVersion)>("GetConduitVersion");
    auto getInfo = module.Entry<decltype(&GetConduitInfo)>("GetConduitInfo");
    auto cfg = module.Entry<decltype(&CfgConduit)>("CfgConduit");
    auto configure = module.Entry<decltype(&ConfigureConduit)>("ConfigureConduit");
    auto open = module.Entry<decltype(&OpenConduit)>("OpenConduit");
    ASSERT_TRUE(getName && getVersion && getInfo && cfg && configure && open);

    char name[32] = {};
    EXPECT_EQ(getName(name, sizeof name), 0);
    EXPECT_STREQ(name, "Orvane");
    EXPECT_EQ(getVersion(), 0x0102u);
    std::uint32_t size = 4;
    std::uint32_t action = 0;
    EXPECT_EQ(getInfo(1, nullptr, &action, &size), 0);
    EXPECT_EQ(action, 0x10000000u);
    std::uint32_t cfgSize = 351;
    std::array<std::uint8_t, 352> record{};
    EXPECT_EQ(cfg(0, record.data(), &cfgSize), 0x107A);
    std::array<std::uint8_t, 1198> properties{};
    EXPECT_EQ(open(nullptr, properties.data()), 0x4001);
    // Without a person to answer (tests run non-interactively) the dialog is cancelled.
    std::array<std::uint8_t, 524> preference{};
    EXPECT_EQ(configure(preference.data()), -1);
}

} // namespace
