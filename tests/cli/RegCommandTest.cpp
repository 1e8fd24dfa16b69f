#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

struct SRun {
    int exitCode = -1;
    std::string out;
};

// Runs orvane with the arguments; standard error follows the output.
SRun RunOrvane(const std::vector<std::string>& arguments) {
    const CommandResult result = RunCommand(ORVANE_ORVANE_PATH, arguments);
    return {result.exitCode, result.out + result.err};
}

TEST(RegCommandTest, SetGetListDelete) {
    CTempHome home;
    const std::string key = "Software\\Orvane\\Converters\\DocsToGo";
    EXPECT_EQ(RunOrvane({"reg", "set", key, "FilePath", "/opt/OVDtgCvt.so"}).exitCode, 0);
    EXPECT_EQ(RunOrvane({"reg", "set", key, "Count", "0x2a", "--dword"}).exitCode, 0);
    EXPECT_EQ(RunOrvane({"reg", "set", key + "\\Sub", "x", "y"}).exitCode, 0);

    EXPECT_EQ(RunOrvane({"reg", "get", key, "filepath"}).out, "/opt/OVDtgCvt.so\n");
    EXPECT_EQ(RunOrvane({"reg", "get", key, "Count"}).out, "42\n");
    EXPECT_EQ(RunOrvane({"reg", "list", key}).out,
              "Sub\\\n\"Count\"=dword:0000002a\n\"FilePath\"=\"/opt/OVDtgCvt.so\"\n");

    const auto listed = nlohmann::json::parse(RunOrvane({"reg", "list", "--json", key}).out);
    EXPECT_EQ(listed["subkeys"], nlohmann::json::array({"Sub"}));
    EXPECT_EQ(listed["values"][0]["type"], "dword");
    EXPECT_EQ(listed["values"][0]["data"], 42);
    const auto got =
        nlohmann::json::parse(RunOrvane({"reg", "get", "--json", key, "FilePath"}).out);
    EXPECT_EQ(got["type"], "string");

    EXPECT_EQ(RunOrvane({"reg", "delete", key, "Count"}).exitCode, 0);
    EXPECT_EQ(RunOrvane({"reg", "delete", key + "\\Sub"}).exitCode, 0);
    EXPECT_EQ(RunOrvane({"reg", "list", key}).out, "\"FilePath\"=\"/opt/OVDtgCvt.so\"\n");
}

TEST(RegCommandTest, FailuresNameWhatIsMissing) {
    CTempHome home;
    const SRun missing = RunOrvane({"reg", "get", "Software\\Nope", "x"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("orvane: no registry key Software\\Nope"), std::string::npos)
        << missing.out;
    const SRun badNumber = RunOrvane({"reg", "set", "Software\\A", "n", "12x", "--dword"});
    EXPECT_EQ(badNumber.exitCode, 1);
    EXPECT_NE(badNumber.out.find("not a 32-bit number"), std::string::npos);
    EXPECT_EQ(RunOrvane({"reg", "list", "Software\\A"}).exitCode, 1);
    EXPECT_EQ(RunOrvane({"reg", "delete", "Software\\A"}).exitCode, 1);
}

} // namespace
