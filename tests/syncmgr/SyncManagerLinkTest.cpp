// The Sync Manager library reaches a handheld only through DLP: no code of the simulated handheld
// (its device, stores, application or DLP server) is linked into it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Every symbol the library defines, local ones included, with C++ names in full.
std::string DefinedSymbols(const std::string& library) {
    const std::string command = "nm -C --defined-only '" + library + "' 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string symbols;
    std::array<char, 4096> chunk{};
    while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) {
        symbols += chunk.data();
    }
    return symbols;
}

TEST(SyncManagerLinkTest, TheLibraryHoldsNothingOfTheSimulatedHandheld) {
    const std::string symbols = DefinedSymbols(ORVANE_OVSYNCMGR_PATH);
    ASSERT_NE(symbols.find("SmOpenDatabase"), std::string::npos) << symbols.substr(0, 300);
    ASSERT_NE(symbols.find("CDlpSession::"), std::string::npos);
    for (const char* simulator : {"CHandheldDevice", "CRamStore", "CCardStore", "CHandheldApp",
                                  "COrvaneCatalog", "CDeviceDlpServer", "CDeviceSettings"}) {
        EXPECT_EQ(symbols.find(simulator), std::string::npos) << simulator;
    }
}

} // namespace
