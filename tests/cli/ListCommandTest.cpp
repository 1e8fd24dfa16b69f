#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalog/CFolderTree.h"
#include "catalog/DataFile.h"
#include "catalog/PcId.h"
#include "palm/DisplayText.h"
#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerminalControls.h"

namespace {

// A user data folder: folders Apps (with Work below it) and Games; files in Apps, Work and
// unfiled, on RAM and card 1, one of them hidden.
class ListCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::uint32_t next = 100;
        SetPcIdGeneratorForTesting([&] { return next++; });
        CFolderTree tree(DataFilePath(m_dir.Path(), "folder.dat"));
        m_games = tree.CreateFolder(0, "Games");
        m_apps = tree.CreateFolder(0, "Apps");
        m_work = tree.CreateFolder(m_apps, "Work");
        SetPcIdGeneratorForTesting({});
        WriteBytes(
            m_dir.File("files.dat"),
            FilesDatBytes(
                {File("zeta", m_apps, 0, "appl", 100), File("Alpha", m_apps, 1, "appl", 3000),
                 File("memo", m_apps, 0, "DATA", 50), File("report", m_work, 0, "REAd", 70),
                 File("loose", 0, 0, "appl", 10), File("secret", m_apps, 0, "appl", 1, 0x0100)}));
    }
    static FilesDatRecord File(const std::string& name, std::uint32_t folder, std::uint16_t storage,
                               const std::string& type, std::uint32_t size,
                               std::uint16_t attributes = 0) {
        return FileRecord(name, folder, storage, type, size, attributes);
    }
    // "folder:Name" / "file:Name" for each row, in row order.
    std::vector<std::string> Rows(std::vector<std::string> args) {
        args.insert(args.begin(), {"list", "--data", m_dir.Path(), "--json"});
        const CommandResult result = RunCommand(ORVANE_ORVANE_PATH, args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> rows;
        int expectedRow = 0;
        for (const auto& row : nlohmann::json::parse(result.out)) {
            EXPECT_EQ(row["row"], expectedRow++);
            rows.push_back(row["kind"].get<std::string>() + ":" + row["name"].get<std::string>());
        }
        return rows;
    }

    CTempDir m_dir;
    std::uint32_t m_games = 0, m_apps = 0, m_work = 0;
};

using Names = std::vector<std::string>;

TEST_F(ListCommandTest, RowsOfEachNodeKind) {
    EXPECT_EQ(Rows({"--kind", "11"}), (Names{"folder:Apps", "folder:Games"}));
    EXPECT_EQ(Rows({"--kind", "10"}), Names{});
    EXPECT_EQ(Rows({"--kind", "0", "--folder", std::to_string(m_apps)}),
              (Names{"folder:Work", "file:Alpha", "file:memo", "file:zeta"}));
    EXPECT_EQ(Rows({"--kind", "0", "--folder", std::to_string(m_apps), "--hidden"}),
              (Names{"folder:Work", "file:Alpha", "file:memo", "file:secret", "file:zeta"}));
    EXPECT_EQ(Rows({"--kind", "0"}), (Names{"folder:Apps", "folder:Games", "file:loose"}));
    EXPECT_EQ(Rows({"--kind", "unassigned"}), Names{"file:loose"});
    EXPECT_EQ(Rows({"--kind", "applications"}), (Names{"file:Alpha", "file:loose", "file:zeta"}));
    EXPECT_EQ(Rows({"--kind", "1", "--storage", "card1"}), Names{"file:Alpha"});
    EXPECT_EQ(Rows({"--kind", "2"}), Names{"file:report"});
    EXPECT_EQ(Rows({"--kind", "8"}), Names{"file:memo"});
}

TEST_F(ListCommandTest, StreamedJsonIsTheTextOfTheWholeDocument) {
    for (const char* kind : {"0", "10", "unassigned"}) {
        const CommandResult result =
            RunCommand(ORVANE_ORVANE_PATH, {"list", "--data", m_dir.Path(), "--json", "--kind",
                                            kind, "--folder", std::to_string(m_apps)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, nlohmann::ordered_json::parse(result.out).dump(2) + "\n") << kind;
    }
}

TEST_F(ListCommandTest, RowsPrintedStraightFromEntriesAreTheTextJsonGives) {
    // Every byte that JSON escapes, and bytes that become characters outside ASCII.
    FilesDatRecord odd = File(std::string("a\"b\\s/\x01\b\t\n\f\r\x1F\x7F\xE9\xFF", 16), 0, 1,
                              "ab\"\\", 4294967295u);
    odd.path = "/PALM/\x7F\xA0\t.pdb";
    odd.deviceId = 4294967295u;
    odd.flags = 0x0022;
    CTempDir folder;
    WriteBytes(folder.File("files.dat"), FilesDatBytes({odd, File("plain", 0, 0, "appl", 0)}));
    const CommandResult result = RunCommand(
        ORVANE_ORVANE_PATH, {"list", "--data", folder.Path(), "--json", "--kind", "unassigned"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto rows = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(result.out, rows.dump(2) + "\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["name"], DisplayText(odd.name));
    EXPECT_EQ(rows[0]["path"], DisplayText(odd.path));
    EXPECT_EQ(rows[0]["type"], DisplayText("ab\"\\"));
    EXPECT_EQ(rows[0]["size"], 4294967295u);
    EXPECT_EQ(rows[0]["deviceId"], 4294967295u);
    EXPECT_EQ(rows[1]["row"], 1);
}

// A queued install has no date or size until the HotSync brings the handheld's: none in the
// table and null in JSON, never 01/01/70 and 0.
TEST_F(ListCommandTest, PendingInstallShowsNoDateOrSize) {
    FilesDatRecord queued = File("Queued", 0, 1, "appl", 0);
    queued.flags = 0x0011; // a new entry for the card
    FilesDatRecord synced = File("Synced", 0, 0, "appl", 2048);
    synced.date = 2082844800u + 86400u * 366u;
    CTempDir folder;
    WriteBytes(folder.File("files.dat"), FilesDatBytes({queued, synced}));
    const CommandResult json = RunCommand(
        ORVANE_ORVANE_PATH, {"list", "--data", folder.Path(), "--json", "--kind", "unassigned"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]["date"].is_null()) << json.out;
    EXPECT_TRUE(rows[0]["size"].is_null()) << json.out;
    EXPECT_EQ(rows[1]["date"], synced.date);
    EXPECT_EQ(rows[1]["size"], 2048);

    const CommandResult table =
        RunCommand(ORVANE_ORVANE_PATH, {"list", "--data", folder.Path(), "--kind", "unassigned"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const std::size_t queuedLine = table.out.find("\n0 ");
    const std::size_t syncedLine = table.out.find("\n1 ");
    ASSERT_LT(queuedLine, syncedLine) << table.out;
    // Name, filed, size and date cells blank up to the storage column.
    const std::string queuedCells = table.out.substr(queuedLine + 1, 64);
    EXPECT_EQ(queuedCells.find_first_of("/0123456789", 1), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("2 KB", syncedLine), std::string::npos) << table.out;
}

TEST_F(ListCommandTest, SortAppliesOnceBeforeListing) {
    const std::string apps = std::to_string(m_apps);
    EXPECT_EQ(Rows({"--folder", apps, "--sort", "size", "--direction", "1"}),
              (Names{"folder:Work", "file:Alpha", "file:zeta", "file:memo"}));
    EXPECT_EQ(Rows({"--folder", apps, "--sort", "name"}),
              (Names{"folder:Work", "file:zeta", "file:memo", "file:Alpha"}));
    // Listing does not save: the stored order is unchanged afterwards.
    EXPECT_EQ(Rows({"--folder", apps}),
              (Names{"folder:Work", "file:Alpha", "file:memo", "file:zeta"}));
}

TEST_F(ListCommandTest, FoldersInTreeOrderAndMissingFiles) {
    CommandResult result =
        RunCommand(ORVANE_ORVANE_PATH, {"folders", "--data", m_dir.Path(), "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto folders = nlohmann::json::parse(result.out);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0]["name"], "Apps");
    EXPECT_EQ(folders[1]["name"], "Work");
    EXPECT_EQ(folders[1]["depth"], 1);
    EXPECT_EQ(folders[1]["parentId"], m_apps);
    EXPECT_EQ(folders[0]["hasChildren"], 1);
    EXPECT_EQ(folders[2]["name"], "Games");
    EXPECT_EQ(folders[2]["nextId"], 0);

    CTempDir empty;
    result = RunCommand(ORVANE_ORVANE_PATH, {"list", "--data", empty.Path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("files.dat"), std::string::npos) << result.err;
    result = RunCommand(ORVANE_ORVANE_PATH, {"list", "--data", empty.Path(), "--kind", "40"});
    EXPECT_NE(result.exitCode, 0);
}

// Names from the handheld (files, folders, codes) reach the terminal escaped in every command
// that prints them for people, as the net commands print them.
TEST(ListCommandEscapeTest, HandheldNamesReachTheTerminalEscaped) {
    CTempDir dir;
    std::uint32_t next = 100;
    SetPcIdGeneratorForTesting([&] { return next++; });
    const std::uint32_t folder =
        CFolderTree(DataFilePath(dir.Path(), "folder.dat")).CreateFolder(0, "\x1b[2JGames");
    SetPcIdGeneratorForTesting({});
    const std::string name = "\x1b]0;owned\x07Memo \xc2\x9b"
                             "2J";
    FilesDatRecord file = FileRecord(name, folder, 0,
                                     "D\x1b"
                                     "AT",
                                     9);
    file.entryId = 5;
    file.creator = "\x9b\x81xy";
    FilesDatRecord twin = FileRecord(name, 0, 1, "DATA", 9);
    twin.path = "/PALM/\x1b[2J";
    WriteBytes(dir.File("files.dat"), FilesDatBytes({file, twin}));
    const std::vector<std::string> commands[] = {
        {"list", "--kind", "0", "--folder", std::to_string(folder)},
        {"list", "--kind", "11"},
        {"folders"},
        {"show", "5"},
    };
    for (std::vector<std::string> command : commands) {
        command.insert(command.begin() + 1, {"--data", dir.Path()});
        const CommandResult result = RunCommand(ORVANE_ORVANE_PATH, command);
        EXPECT_EQ(result.exitCode, 0) << command[0] << ": " << result.err;
        EXPECT_FALSE(SteersTheTerminal(result.out)) << command[0] << ": " << result.out;
        EXPECT_TRUE(result.out.find("\\x1b]0;owned\\x07Memo \\xc2\\x9b2J") != std::string::npos ||
                    result.out.find("\\x1b[2JGames") != std::string::npos)
            << command[0] << ": " << result.out;
    }
    // A name that two entries have: the refusal names both places.
    const CommandResult twice =
        RunCommand(ORVANE_ORVANE_PATH, {"show", "--data", dir.Path(), name});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_FALSE(SteersTheTerminal(twice.err)) << twice.err;
    EXPECT_NE(twice.err.find("\\x1b[2J on card 1"), std::string::npos) << twice.err;
}

} // namespace
