#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

CommandResult Orvane(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_ORVANE_PATH, args);
}

TEST(DumpCommandTest, FilesDatRecordsInFileOrderAsJson) {
    CTempDir dir;
    FilesDatRecord card;
    card.name = "Caf\xe9.pdb";
    card.storage = 1;
    card.folderId = 7;
    card.creator = "memo";
    card.type = "appl";
    card.path = "/PALM/Launcher/Caf\xe9.pdb";
    card.flags = 0x0082;
    FilesDatRecord deleted;
    deleted.name = "Zed";
    deleted.flags = 0x0004;
    WriteBytes(dir.File("files.dat"), FilesDatBytes({deleted, card}));

    const CommandResult result = Orvane({"dump", dir.File("files.dat"), "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto document = nlohmann::json::parse(result.out);
    ASSERT_EQ(document["entries"].size(), 2u);
    EXPECT_EQ(document["entries"][0]["name"], "Zed");
    const auto& entry = document["entries"][1];
    EXPECT_EQ(entry["name"], "Caf\xc3\xa9.pdb");
    EXPECT_EQ(entry["creator"], "memo");
    EXPECT_EQ(entry["type"], "appl");
    EXPECT_EQ(entry["storage"], 1);
    EXPECT_EQ(entry["folderId"], 7);
    EXPECT_EQ(entry["flags"], 0x82);
    for (const char* key :
         {"deviceId", "entryId", "date", "size", "attributes", "aux", "aux16", "path"}) {
        EXPECT_TRUE(entry.contains(key)) << key;
    }
}

TEST(DumpCommandTest, BadInputEndsWithOneLineNamingTheFile) {
    CTempDir dir;
    auto bytes = FilesDatBytes({FilesDatRecord{}});
    bytes.resize(bytes.size() - 2);
    WriteBytes(dir.File("files.dat"), bytes);
    WriteBytes(dir.File("mystery.bin"), {1, 2, 3});
    const std::vector<std::vector<std::string>> calls = {
        {"dump", dir.File("files.dat")},
        {"dump", dir.File("missing/files.dat")},
        {"dump", dir.File("mystery.bin")},
    };
    for (const auto& call : calls) {
        const CommandResult result = Orvane(call);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(call[1]), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // A forced format reads a file of any name.
    EXPECT_EQ(Orvane({"dump", dir.File("mystery.bin"), "--format", "files"}).exitCode, 1);
}

} // namespace

namespace {

TEST(DumpCommandTest, SettingsAndIconListWithTheirKeys) {
    CTempDir dir;
    CByteBuilder settings; // a version-1 file: items 1 to 13 only
    settings.U32(1).U32(8192).U32(4096).U32(65536).U32(1000).U32(0).U32(0);
    settings.U16(0xFFFF).U16(2).Str("SD Card").Str("Memory Stick");
    for (int i = 0; i < 40; ++i) {
        settings.U8(0);
    }
    WriteBytes(dir.File("ovdskc.dat"), settings.Bytes());
    CommandResult result = Orvane({"dump", dir.File("ovdskc.dat"), "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto document = nlohmann::json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"card1Free", "card1Kind", "card1Name", "card1Total",
                                        "card2Free", "card2Kind", "card2Name", "card2Total",
                                        "ramFree", "ramTotal", "selectedNodeId", "selectedNodeKind",
                                        "showHidden", "storageFilter", "version", "viewMode"}));
    EXPECT_EQ(document["card1Kind"], 0xFFFF);
    EXPECT_EQ(document["card2Name"], "Memory Stick");
    EXPECT_EQ(document["storageFilter"], -1); // a version-1 file keeps the view defaults

    CByteBuilder icons;
    icons.Str("iconList.dat").U32(1).U32(1).Code("memo").Str("Memo Pad");
    WriteBytes(dir.File("iconList.dat"), icons.Bytes());
    result = Orvane({"dump", dir.File("iconList.dat"), "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    document = nlohmann::json::parse(result.out);
    EXPECT_EQ(document["name"], "iconList.dat");
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["items"][0]["creator"], "memo");
    EXPECT_EQ(document["items"][0]["name"], "Memo Pad");
}

} // namespace

namespace {

TEST(DumpCommandTest, ConduitOptionsOfBothVersions) {
    CTempDir dir;
    const std::pair<std::vector<std::uint8_t>, int> files[] = {
        {CByteBuilder().U32(1).U32(1).U32(0).Bytes(), 0},        // version 1: no dialogs field
        {CByteBuilder().U32(2).U32(0).U32(1).U32(1).Bytes(), 1}, // version 2
    };
    for (const auto& [bytes, showSupportDialogs] : files) {
        WriteBytes(dir.File("ovhsc.dat"), bytes);
        const CommandResult result = Orvane({"dump", dir.File("ovhsc.dat"), "--json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto document = nlohmann::json::parse(result.out);
        EXPECT_EQ(document["version"], bytes[0]);
        EXPECT_EQ(document["folderPalmWins"], bytes[0] == 1 ? 1 : 0);
        EXPECT_EQ(document["filePalmWins"], bytes[0] == 1 ? 0 : 1);
        EXPECT_EQ(document["showSupportDialogs"], showSupportDialogs);
    }
    WriteBytes(dir.File("ovhsc.dat"), {2, 0, 0});
    EXPECT_EQ(Orvane({"dump", dir.File("ovhsc.dat")}).exitCode, 1);
}

} // namespace
