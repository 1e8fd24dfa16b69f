#include "platform/processes/CommandLineWords.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineWordsTest, JoinedVectorsSplitBackUnchanged) {
    const std::vector<std::vector<std::string>> vectors = {
        {"/usr/bin/qo"},
        {"/opt/Quick Office/qo", "--automation"},
        {"a", "", "b"},
        {"say \"hi\"", "C:\\docs\\", "tab\there"},
        {"; rm -rf ~", "$(HOME)", "*"},
    };
    for (const auto& arguments : vectors) {
        EXPECT_EQ(SplitCommandLine(JoinCommandLine(arguments)), arguments)
            << JoinCommandLine(arguments);
    }
}

TEST(CommandLineWordsTest, HandWrittenLines) {
    struct Case {
        std::string line;
        std::optional<std::vector<std::string>> words;
    };
    const Case cases[] = {
        {"  qo   --serve ", std::vector<std::string>{"qo", "--serve"}},
        {"\"/opt/q o\"/bin x\"y z\"", std::vector<std::string>{"/opt/q o/bin", "xy z"}},
        {"C:\\qo.exe", std::vector<std::string>{"C:\\qo.exe"}}, // backslashes outside quotes stay
        {"", std::vector<std::string>{}},
        {"\"open", std::nullopt},
        {"\"bad \\n escape\"", std::nullopt},
        {"\"trailing \\", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
    }
}

} // namespace
