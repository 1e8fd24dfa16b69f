#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";

CommandResult Decode(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"net", "decode"};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(ORVANE_HOTSYNC_PATH, all);
}

TEST(NetDecodeCommandTest, NamesCallsArgumentsAndFields) {
    const CommandResult text = Decode({kSessions + "create-delete-db-test.net.json"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    for (const char* expected :
         {"connection: NetSync", "DeleteDB response: not found", "creator='AAAA'",
          "name=\"foobar\"", "EndOfSync request", "all bytes decoded"}) {
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected;
    }
    const CommandResult json = Decode({kSessions + "list-db-test.serial-net.json", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json session = nlohmann::json::parse(json.out);
    EXPECT_EQ(session["connection"], "serial");
    EXPECT_TRUE(session["problems"].empty());
    bool listed = false;
    for (const auto& packet : session["packets"]) {
        if (packet.contains("dlp") && packet["dlp"]["call"] == "ReadDBList" &&
            packet["dlp"]["kind"] == "response") {
            listed = !packet["dlp"]["arguments"][0]["fields"]["databases"].empty();
        }
    }
    EXPECT_TRUE(listed);
}

TEST(NetDecodeCommandTest, LeftoverAndBrokenInputExitNonZero) {
    CTempDir dir;
    const std::string cut = dir.File("cut.json");
    const std::string text = R"([{"type": "read", "data": "01ff00000016900100"}])";
    WriteBytes(cut, std::vector<std::uint8_t>(text.begin(), text.end()));
    const CommandResult broken = Decode({cut});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.out.find("handheld stream at byte 0"), std::string::npos) << broken.out;
    const CommandResult missing = Decode({dir.File("none.json")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("none.json"), std::string::npos);
}

} // namespace
