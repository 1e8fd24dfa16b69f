// The hotsync command end to end: the built program in a temporary HOME, syncing a simulated
// handheld through the test conduit module.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderEvents.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerminalControls.h"

namespace {

using Json = nlohmann::json;

const std::string kUser = "Ann Example";

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Prints what Palm::PDB reads of a database file: its name, then each record's data.
std::string ReadWithPalmPdb(const CTempDir& dir, const std::string& file) {
    const std::string script = dir.File("dump.pl");
    std::ofstream(script) << R"perl(
use strict; use Palm::PDB; use Palm::Raw;
Palm::PDB::RegisterPRCHandlers("Palm::Raw", ["", ""]);
my $pdb = Palm::PDB->new; $pdb->Load($ARGV[0]) or die "load failed";
print "name=$pdb->{name} type=$pdb->{type} creator=$pdb->{creator}\n";
print "record=$_->{data}\n" for @{$pdb->{records} // []};
printf "resources=%d\n", scalar @{$pdb->{resources} // []};
)perl";
    const CommandResult run = RunCommand("/usr/bin/perl", {script, file});
    return run.exitCode == 0 ? run.out : "perl failed: " + run.err;
}

// A HOME with one HotSync user and a stock device with an SD card, and the test conduit
// reporting into a file.
class HotSyncCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ORVANE_TESTCONDUIT_REPORT", (m_home.Path() + "/report.txt").c_str(), 1);
        ::unsetenv("ORVANE_TESTCONDUIT_CONFIG");
        ::unsetenv("ORVANE_TESTCONDUIT_RESULT");
        ::unsetenv("ORVANE_TESTCONDUIT_CRASH");
        ::unsetenv("ORVANE_TESTCONDUIT_ERROR");
        ASSERT_EQ(HotSync({"user", "add", kUser, "--id", "4242"}).exitCode, 0);
        ASSERT_EQ(
            HotSync({"device", "create", Device(), "--user", kUser, "--card1", "sd:8192"}).exitCode,
            0);
    }

    std::string Device() const { return m_home.Path() + "/device"; }
    std::string UserFolder() const { return m_home.Path() + "/.local/share/hotsync/" + kUser; }
    std::string Report() const { return ReadText(m_home.Path() + "/report.txt"); }
    void ClearReport() const { std::remove((m_home.Path() + "/report.txt").c_str()); }

    CommandResult Sync(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"sync", "--user", kUser, "--conduit",
                                         ORVANE_OVTESTCONDUIT_PATH};
        args.insert(args.end(), extra.begin(), extra.end());
        return HotSync(args);
    }

    Json Listing() const { return Json::parse(HotSync({"device", "ls", Device(), "--json"}).out); }

    // The listed file of that name and storage, or null.
    Json FindFile(const std::string& name, const std::string& storage = "RAM") const {
        const Json listing = Listing();
        for (const Json& file : listing["files"]) {
            if (file["name"] == name && file["storage"] == storage) {
                return file;
            }
        }
        return nullptr;
    }

    CTempHome m_home;
};

TEST_F(HotSyncCommandTest, UsersAreAddedListedAndRemoved) {
    EXPECT_EQ(HotSync({"user", "add", "Bob"}).exitCode, 0);
    const CommandResult taken = HotSync({"user", "add", "Bob"});
    EXPECT_NE(taken.exitCode, 0);
    EXPECT_NE(taken.err.find("cannot add user \"Bob\""), std::string::npos) << taken.err;

    Json users = Json::parse(HotSync({"user", "list", "--json"}).out);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]["name"], kUser);
    EXPECT_EQ(users[0]["id"], 4242);
    EXPECT_EQ(users[1]["id"], 4243); // the next free id
    EXPECT_EQ(users[1]["folder"], m_home.Path() + "/.local/share/hotsync/Bob/");

    EXPECT_EQ(HotSync({"user", "remove", "Bob"}).exitCode, 0);
    EXPECT_NE(HotSync({"user", "remove", "Bob"}).exitCode, 0);
    EXPECT_EQ(Json::parse(HotSync({"user", "list", "--json"}).out).size(), 1u);
}

TEST_F(HotSyncCommandTest, ABadCommandLineEndsWithTwoAndHelpWithZero) {
    EXPECT_EQ(HotSync({"sync", "--bogus"}).exitCode, 2);
    EXPECT_EQ(HotSync({"sync", "--action", "sideways"}).exitCode, 2);
    EXPECT_EQ(HotSync({}).exitCode, 2);
    EXPECT_EQ(HotSync({"sync", "--help"}).exitCode, 0);
}

// A damaged users list is not taken for an empty one: every command that reads it names the
// file and the line, exits 1 and changes nothing.
TEST_F(HotSyncCommandTest, ADamagedUsersListIsNamedWithItsLine) {
    const std::string list = m_home.Path() + "/.local/share/hotsync/users.list";
    const std::string damaged = ReadText(list) + "not a user line\n";
    std::ofstream(list, std::ios::binary) << damaged;
    const std::vector<std::vector<std::string>> commands = {
        {"user", "list"},
        {"user", "list", "--json"},
        {"user", "add", "Bob"},
        {"user", "remove", kUser},
        {"sync", "--user", kUser, "--device", Device(), "--conduit", ORVANE_OVTESTCONDUIT_PATH},
        {"install", "--user", kUser, list},
        {"configure", "--user", kUser, "--action", "slow"},
        {"log", "--user", kUser},
        {"device", "create", m_home.Path() + "/other", "--user", kUser},
    };
    for (const auto& command : commands) {
        const CommandResult run = HotSync(command);
        EXPECT_EQ(run.exitCode, 1) << command[0] << " " << command[1];
        EXPECT_NE(run.err.find(list + ":3: "), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << command[0] << " " << command[1];
    }
    EXPECT_EQ(ReadText(list), damaged);
}

// A file-size limit makes the write fail with a message naming the file, rather than ending
// the program with SIGXFSZ and no word.
TEST_F(HotSyncCommandTest, AFileSizeLimitIsAWriteErrorWithAMessage) {
    CommandResult run;
    {
        const CFileSizeLimit limit(1000);
        std::signal(SIGXFSZ, SIG_DFL); // as a shell starts the program
        run = HotSync({"device", "create", m_home.Path() + "/small", "--card1", "sd:1024"});
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(m_home.Path() + "/small/ram/"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
}

// The temporary files of saves that a killed HotSync left go at the next HotSync, on the
// cards too (a file moved there, a card install's chunks), before the handheld lists its files;
// those of the user data folder only while no desktop program runs, since it writes there too.
TEST_F(HotSyncCommandTest, AHotSyncRemovesTheTemporaryFilesOfKilledSaves) {
    const std::string data = UserFolder() + "/Orvane/";
    const std::string launcher = Device() + "/card1/PALM/Launcher";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(launcher);
    const std::vector<std::string> device = {
        TemporaryPathFor(Device() + "/device.conf", "AbC123"),
        TemporaryPathFor(Device() + "/ram/OrvaneDB.pdb", "xYz789"),
        TemporaryPathFor(launcher + "/Gen 0001.pdb", "Ul3mkf"),
        Device() + "/card1/.ovrq-install.part"};
    std::ofstream(launcher + "/report.doc.backup") << "the user's own";
    const std::vector<std::string> desktop = {TemporaryPathFor(data + "files.dat", "Qw3rty"),
                                              TemporaryPathFor(data + "folder.dat", "123456")};
    const auto leave = [](const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            std::ofstream(file) << "half";
        }
    };
    const auto exist = [](const std::vector<std::string>& files) {
        std::size_t count = 0;
        for (const std::string& file : files) {
            count += std::filesystem::exists(file) ? 1 : 0;
        }
        return count;
    };
    leave(device);
    leave(desktop);
    {
        const CNamedMutex desktopProgram(kDesktopMutexName);
        ASSERT_EQ(Sync({"--device", Device()}).exitCode, 0);
    }
    EXPECT_EQ(exist(device), 0u);
    EXPECT_TRUE(FindFile(".Gen 0001.pdb.ovtmp.Ul3mkf", "card1").is_null());
    EXPECT_FALSE(FindFile("report.doc.backup", "card1").is_null());
    EXPECT_EQ(exist(desktop), desktop.size()) << "a desktop program may be writing them";
    ASSERT_EQ(Sync().exitCode, 0);
    EXPECT_EQ(exist(desktop), 0u);
}

TEST_F(HotSyncCommandTest, DeviceIsMadeInspectedAndChangedAsOnTheHandheld) {
    const Json memos = FindFile("MemoDB");
    ASSERT_FALSE(memos.is_null());
    EXPECT_EQ(memos["type"], "DATA");
    EXPECT_EQ(memos["creator"], "memo");
    const Json chess = FindFile("Chess.prc", "card1");
    ASSERT_FALSE(chess.is_null());
    EXPECT_EQ(chess["path"], "/PALM/Launcher/Chess.prc");
    EXPECT_EQ(FindFile("System")["attributes"], PalmDbAttr::kResource | PalmDbAttr::kReadOnly);
    EXPECT_NE(ReadText(Device() + "/device.conf").find("user-id = 4242"), std::string::npos);

    EXPECT_EQ(HotSync({"device", "folder", "create", Device(), "Games"}).out,
              "Made folder \"Games\" (id 1)\n");
    EXPECT_EQ(HotSync({"device", "folder", "create", Device(), "Cards", "--parent", "1"}).exitCode,
              0);
    EXPECT_EQ(HotSync({"device", "folder", "rename", Device(), "2", "Card Games"}).exitCode, 0);
    EXPECT_EQ(HotSync({"device", "file", Device(), "Puzzle", "--folder", "2"}).exitCode, 0);
    EXPECT_EQ(HotSync({"device", "file", Device(), "/PALM/Launcher/Chess.prc", "--card", "1",
                       "--folder", "1"})
                  .exitCode,
              0);
    Json folders = Listing()["folders"];
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1]["name"], "Card Games");
    EXPECT_EQ(folders[1]["parent"], 1);
    EXPECT_EQ(FindFile("Puzzle")["folder"], 2);
    EXPECT_EQ(FindFile("Chess.prc", "card1")["folder"], 1);

    EXPECT_EQ(HotSync({"device", "folder", "delete", Device(), "2"}).exitCode, 0);
    EXPECT_EQ(FindFile("Puzzle")["folder"], 0);

    CPalmDatabase db;
    db.m_strName = "Shopping";
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("Shop");
    db.AddRecord({'m', 'i', 'l', 'k'}, 0);
    SavePalmDatabaseFile(m_home.Path() + "/shop.pdb", db);
    EXPECT_EQ(HotSync({"device", "add", Device(), m_home.Path() + "/shop.pdb"}).exitCode, 0);
    EXPECT_EQ(HotSync({"device", "add", Device(), m_home.Path() + "/shop.pdb", "--card", "1",
                       "--path", "/Lists/shop.pdb"})
                  .exitCode,
              0);
    EXPECT_EQ(FindFile("Shopping")["creator"], "Shop");
    EXPECT_EQ(FindFile("shop.pdb", "card1")["path"], "/Lists/shop.pdb");

    EXPECT_EQ(HotSync({"device", "rm", Device(), "Shopping"}).exitCode, 0);
    EXPECT_TRUE(FindFile("Shopping").is_null());
    const CommandResult rom = HotSync({"device", "rm", Device(), "System"});
    EXPECT_NE(rom.exitCode, 0);
    EXPECT_FALSE(FindFile("System").is_null());
    const CommandResult escape = HotSync({"device", "add", Device(), m_home.Path() + "/shop.pdb",
                                          "--card", "1", "--path", "/../outside.pdb"});
    EXPECT_NE(escape.exitCode, 0);
}

// Many files in one call, the device read once for all of them; one that cannot be added is
// named and the others are added.
TEST_F(HotSyncCommandTest, DeviceAddTakesManyFilesAndReadsTheDeviceOnce) {
    std::vector<std::string> args = {"device", "add", Device()};
    for (const char* name : {"Lists", "Notes", "Plans"}) {
        CPalmDatabase db;
        db.m_strName = name;
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("Many");
        args.push_back(m_home.Path() + "/" + name + ".pdb");
        SavePalmDatabaseFile(args.back(), db);
    }
    args.push_back(m_home.Path() + "/missing.pdb");
    CFolderEvents ram(Device() + "/ram");

    const CommandResult added = HotSync(args);
    const std::map<std::string, int> reads = ram.Reads();

    EXPECT_EQ(added.exitCode, 1);
    EXPECT_NE(added.err.find("missing.pdb"), std::string::npos) << added.err;
    for (const char* name : {"Lists", "Notes", "Plans"}) {
        EXPECT_NE(added.out.find(std::string("as \"") + name + "\""), std::string::npos);
        EXPECT_NE(FindFile(name)["id"], nullptr) << name << " is in OrvaneDB";
    }
    EXPECT_TRUE(reads.contains("Calculator.prc"));
    for (const auto& [file, count] : reads) {
        if (file != "OrvaneDB.pdb" && file != "PrefsDB.pdb") {
            EXPECT_EQ(count, 1) << file;
        }
    }
    const CommandResult twoPaths = HotSync(
        {"device", "add", Device(), args[3], args[4], "--card", "1", "--path", "/Lists/one.pdb"});
    EXPECT_EQ(twoPaths.exitCode, 2) << "--path names one file";
}

// Names from the handheld reach the terminal escaped, as the net commands print them.
TEST_F(HotSyncCommandTest, HandheldNamesReachTheTerminalEscaped) {
    const std::string name = "\x1b]0;owned\x07"
                             "Ev\x1b[2Jil";
    const std::string shown = "\\x1b]0;owned\\x07Ev\\x1b[2Jil";
    CPalmDatabase db;
    db.m_strName = name;
    db.m_dwType = PalmCode("DATA");
    db.m_dwCreator = PalmCode("Evl1");
    SavePalmDatabaseFile(m_home.Path() + "/evil.pdb", db);
    const CommandResult outputs[] = {
        HotSync({"device", "add", Device(), m_home.Path() + "/evil.pdb"}),
        HotSync({"device", "add", Device(), m_home.Path() + "/evil.pdb", "--card", "1", "--path",
                 "/PALM/" + name + ".pdb"}),
        HotSync({"device", "folder", "create", Device(), name}),
        HotSync({"device", "ls", Device()}),
    };
    for (const CommandResult& output : outputs) {
        EXPECT_EQ(output.exitCode, 0) << output.err;
        EXPECT_FALSE(SteersTheTerminal(output.out)) << output.out;
        EXPECT_NE(output.out.find(shown), std::string::npos) << output.out;
    }
}

TEST_F(HotSyncCommandTest, DeviceCreateRefusesBadCardsAndTakenFolders) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--card1", "floppy"}, "is not a card kind"},
        {{"--card2", "sd:big"}, "is not a size in KB"},
        {{"--user", "Nobody"}, "no HotSync user \"Nobody\""},
    };
    for (const auto& test : cases) {
        std::vector<std::string> args = {"device", "create", m_home.Path() + "/other"};
        args.insert(args.end(), test.args.begin(), test.args.end());
        const CommandResult run = HotSync(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(test.error), std::string::npos) << run.err;
    }
    EXPECT_NE(HotSync({"device", "create", Device()}).exitCode, 0); // holds a device already
    ASSERT_EQ(HotSync({"device", "create", m_home.Path() + "/empty", "--empty"}).exitCode, 0);
    const Json empty =
        Json::parse(HotSync({"device", "ls", m_home.Path() + "/empty", "--json"}).out);
    EXPECT_TRUE(empty["files"].empty());
}

TEST_F(HotSyncCommandTest, SampleFoldersHoldSomeStockFiles) {
    const std::string sample = m_home.Path() + "/sample";
    ASSERT_EQ(HotSync({"device", "create", sample, "--card1", "sd", "--sample-folders"}).exitCode,
              0);
    const Json listing = Json::parse(HotSync({"device", "ls", sample, "--json"}).out);
    std::map<std::string, Json> folders;
    for (const Json& folder : listing["folders"]) {
        folders[folder["name"].get<std::string>()] = folder;
    }
    ASSERT_EQ(folders.size(), 3u) << listing["folders"];
    EXPECT_EQ(folders["Reading"]["parent"], folders["Work"]["id"]);
    std::map<std::string, Json> filed;
    for (const Json& file : listing["files"]) {
        if (file.contains("folder") && file["folder"] != 0) {
            filed[file["name"].get<std::string>()] = file["folder"];
        }
    }
    EXPECT_EQ(filed["Puzzle"], folders["Games"]["id"]);
    EXPECT_EQ(filed["Chess.prc"], folders["Games"]["id"]);
    EXPECT_EQ(filed["Budget"], folders["Work"]["id"]);
    EXPECT_EQ(filed["Atlas.pdb"], folders["Reading"]["id"]);

    // The text listing has the same id and folder columns.
    std::istringstream text(HotSync({"device", "ls", sample}).out);
    std::map<std::string, std::vector<std::string>> rows;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::vector<std::string> columns{std::istream_iterator<std::string>(words), {}};
        if (!columns.empty()) {
            rows[columns[0]] = columns;
        }
    }
    ASSERT_GE(rows["NAME"].size(), 8u);
    EXPECT_EQ(rows["NAME"][6], "ID");
    EXPECT_EQ(rows["NAME"][7], "FOLDER");
    for (const Json& file : listing["files"]) {
        if (file["name"] == "Budget" || file["name"] == "Atlas.pdb") {
            const std::vector<std::string>& row = rows[file["name"].get<std::string>()];
            ASSERT_GE(row.size(), 8u);
            EXPECT_EQ(row[6], std::to_string(file["id"].get<std::uint32_t>()));
            EXPECT_EQ(row[7], std::to_string(file["folder"].get<std::uint32_t>()));
        }
    }
}

TEST_F(HotSyncCommandTest, SyncInstallsTheQueueThenRunsTheConduit) {
    CPalmDatabase game;
    game.m_strName = "Game";
    game.m_wAttributes = PalmDbAttr::kResource;
    game.m_dwType = PalmCode("appl");
    game.m_dwCreator = PalmCode("GaMe");
    game.m_resources.push_back({PalmCode("code"), 1, {0x4E, 0x75}});
    SavePalmDatabaseFile(m_home.Path() + "/Game.prc", game);
    std::ofstream(m_home.Path() + "/notes.txt") << "not for RAM";
    ASSERT_EQ(HotSync({"install", "--user", kUser, m_home.Path() + "/Game.prc",
                       m_home.Path() + "/notes.txt"})
                  .exitCode,
              0);
    // A converter still writing its database into the queue: not this HotSync's to install.
    const std::string inProgress = TemporaryPathFor(UserFolder() + "/Install/Report.pdb", "AbC123");
    std::ofstream(inProgress) << "half";

    // notes.txt cannot go into RAM: the HotSync completes with errors, naming it.
    const CommandResult sync = Sync({"--device", Device()});
    EXPECT_EQ(sync.exitCode, 1) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("Installed Game.prc"), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find("Cannot install notes.txt"), std::string::npos);
    EXPECT_NE(sync.out.find("\nHotSync completed with errors\n"), std::string::npos) << sync.out;
    EXPECT_NE(sync.err.find("not installed from the install queue: notes.txt"), std::string::npos)
        << sync.err;
    EXPECT_EQ(sync.out.find("Report.pdb"), std::string::npos) << sync.out;
    EXPECT_TRUE(std::filesystem::exists(inProgress));
    EXPECT_NE(sync.out.find("Conduit Test Conduit 1.3"), std::string::npos);
    EXPECT_NE(sync.out.find("  Test conduit: touring the Sync Manager"), std::string::npos);
    EXPECT_NE(sync.out.find("Test Conduit: OK"), std::string::npos);
    EXPECT_FALSE(FindFile("Game").is_null());

    const std::string report = Report();
    EXPECT_EQ(report.substr(0, report.find('\n')),
              "open action=0 folder=" + UserFolder() + "/Orvane/ creator=OVRQ card=0 type=DATA");
    // Every call answered as a conduit expects.
    EXPECT_EQ(report.find(" WRONG"), std::string::npos) << report;
    for (const char* line : {"register 0", "remote-scan 0", "open-absent 4003", "open OrvaneDB 0",
                             "read-past-end 4003", "read-modified-after-cleanup 4003",
                             "purge-all 0", "delete-scratch 0", "unregister 0"}) {
        EXPECT_NE(report.find(std::string(line) + "\n"), std::string::npos) << line;
    }
    EXPECT_NE(report.find("applications Address,Calculator,Date Book,Doc Reader,Game,"),
              std::string::npos)
        << report;

    const std::string log = HotSync({"log", "--user", kUser}).out;
    EXPECT_NE(log.find("HotSync started for Ann Example"), std::string::npos) << log;
    EXPECT_NE(log.find("\nInstalled Game.prc\n"), std::string::npos);
    EXPECT_NE(log.find("\nOK Test Conduit\n"), std::string::npos);
    EXPECT_NE(log.find("\nError Cannot install notes.txt: "), std::string::npos) << log;
    EXPECT_NE(log.find("HotSync completed with errors\n"), std::string::npos);

    // An independent reader takes the files the HotSync wrote.
    CTempDir scratch;
    EXPECT_EQ(ReadWithPalmPdb(scratch, Device() + "/ram/TestConduitDB.pdb"),
              "name=TestConduitDB type=DATA creator=TCdt\nrecord=first record, changed\n"
              "resources=0\n");
    EXPECT_EQ(ReadWithPalmPdb(scratch, Device() + "/ram/Game.prc"),
              "name=Game type=appl creator=GaMe\nresources=1\n");
    const std::string catalog = ReadWithPalmPdb(scratch, Device() + "/ram/OrvaneDB.pdb");
    EXPECT_EQ(catalog.substr(0, catalog.find('\n')), "name=OrvaneDB type=DATA creator=OVRQ");

    // The next HotSync finds the device by itself; the queue holds only what was refused.
    ClearReport();
    EXPECT_EQ(Sync().exitCode, 1);
    EXPECT_NE(Report().find("register 0"), std::string::npos);
    EXPECT_NE(HotSync({"log", "--user", kUser}).out.find("Cannot install notes.txt"),
              std::string::npos);
}

// The queue is installed through the device the Sync Manager holds for the whole HotSync, so
// each RAM database is read once (it was read again for the conduits).
TEST_F(HotSyncCommandTest, AHotSyncThatInstallsReadsEachDatabaseOnce) {
    ASSERT_EQ(Sync({"--device", Device()}).exitCode, 0);
    CPalmDatabase game;
    game.m_strName = "Game";
    game.m_dwType = PalmCode("DATA");
    game.m_dwCreator = PalmCode("GaMe");
    SavePalmDatabaseFile(m_home.Path() + "/Game.pdb", game);
    ASSERT_EQ(HotSync({"install", "--user", kUser, m_home.Path() + "/Game.pdb"}).exitCode, 0);

    CFolderEvents ram(Device() + "/ram");
    const CommandResult sync = Sync();
    ASSERT_EQ(sync.exitCode, 0) << sync.out;
    const std::map<std::string, int> reads = ram.Reads();
    EXPECT_TRUE(reads.contains("Calculator.prc"));
    const std::set<std::string> changed = {"OrvaneDB.pdb", "PrefsDB.pdb", "FolderDB.pdb",
                                           "TestConduitDB.pdb"};
    for (const auto& [file, count] : reads) {
        if (!changed.contains(file)) {
            EXPECT_EQ(count, 1) << file;
        }
    }
}

TEST_F(HotSyncCommandTest, ConfigureStoresTemporaryAndPermanentActions) {
    ::setenv("ORVANE_TESTCONDUIT_CONFIG", "2:2", 1);
    const CommandResult temporary =
        HotSync({"configure", "--user", kUser, "--conduit", ORVANE_OVTESTCONDUIT_PATH});
    EXPECT_EQ(temporary.out, "HotSync action handheld for the next HotSync\n") << temporary.err;
    EXPECT_NE(Report().find("cfg version=1 creator=OVRQ user-id=4242 user=Ann Example folder=" +
                            UserFolder() + "/ permanent=0 temporary=0"),
              std::string::npos)
        << Report();

    const auto actionOfSync = [&] {
        ClearReport();
        EXPECT_EQ(Sync({"--device", Device()}).exitCode, 0);
        const std::string report = Report();
        return report.substr(0, report.find(" folder="));
    };
    EXPECT_EQ(actionOfSync(), "open action=2");
    EXPECT_EQ(actionOfSync(), "open action=0"); // the temporary action was used up

    ::setenv("ORVANE_TESTCONDUIT_CONFIG", "3:1", 1);
    EXPECT_EQ(HotSync({"configure", "--user", kUser, "--conduit", ORVANE_OVTESTCONDUIT_PATH}).out,
              "HotSync action desktop from now on\n");
    EXPECT_EQ(actionOfSync(), "open action=3");
    EXPECT_EQ(actionOfSync(), "open action=3");
    ClearReport();
    EXPECT_EQ(Sync({"--action", "slow"}).exitCode, 0);
    EXPECT_EQ(Report().substr(0, 13), "open action=1");

    ::unsetenv("ORVANE_TESTCONDUIT_CONFIG"); // the conduit answers nothing: no change
    EXPECT_EQ(HotSync({"configure", "--user", kUser, "--conduit", ORVANE_OVTESTCONDUIT_PATH}).out,
              "HotSync action unchanged: desktop\n");
    EXPECT_EQ(HotSync({"configure", "--user", kUser, "--action", "nothing", "--default"}).exitCode,
              0);
    EXPECT_EQ(actionOfSync(), "open action=6");
    EXPECT_EQ(Report().find("remote-scan"), std::string::npos); // nothing done on the handheld
}

TEST_F(HotSyncCommandTest, SyncRefusesWhatItCannotDo) {
    const CommandResult unreadable =
        HotSync({"install", "--user", kUser, m_home.Path() + "/missing.prc"});
    EXPECT_NE(unreadable.exitCode, 0);
    EXPECT_NE(unreadable.err.find("cannot queue " + m_home.Path() + "/missing.prc"),
              std::string::npos)
        << unreadable.err;

    const CommandResult noDevice = Sync();
    EXPECT_NE(noDevice.exitCode, 0);
    EXPECT_NE(noDevice.err.find("give --device DIR"), std::string::npos) << noDevice.err;

    ASSERT_EQ(HotSync({"user", "add", "Bob"}).exitCode, 0);
    const CommandResult foreign = HotSync(
        {"sync", "--user", "Bob", "--device", Device(), "--conduit", ORVANE_OVTESTCONDUIT_PATH});
    EXPECT_NE(foreign.exitCode, 0);
    EXPECT_NE(foreign.err.find("belongs to \"Ann Example\""), std::string::npos) << foreign.err;

    {
        const CHotSyncLock running;
        ASSERT_TRUE(running.IsHeld());
        const CommandResult busy = Sync({"--device", Device()});
        EXPECT_NE(busy.exitCode, 0);
        EXPECT_NE(busy.err.find("(pid " + std::to_string(::getpid()) + ") is running a HotSync"),
                  std::string::npos)
            << busy.err;
    }

    const CommandResult missing = HotSync(
        {"sync", "--user", kUser, "--device", Device(), "--conduit", m_home.Path() + "/NoSuch.so"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.out.find("cannot load the conduit"), std::string::npos) << missing.out;

    ::setenv("ORVANE_TESTCONDUIT_RESULT", "0x4001", 1);
    const CommandResult failed = Sync({"--device", Device()});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.out.find("Test Conduit: failed with 0x4001"), std::string::npos);
    EXPECT_NE(HotSync({"log", "--user", kUser}).out.find("HotSync completed with errors"),
              std::string::npos);
}

// A conduit that answers 0 but logged work it could not do (an error entry) did not finish
// cleanly: its verdict, the HotSync's and the exit code all say so, naming what failed.
TEST_F(HotSyncCommandTest, ErrorEntriesOfAConduitMakeTheHotSyncCompleteWithErrors) {
    ::setenv("ORVANE_TESTCONDUIT_ERROR", "Test Conduit: \"a.txt\" was not installed", 1);
    const CommandResult sync = Sync({"--device", Device()});
    EXPECT_EQ(sync.exitCode, 1) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("  Test Conduit: \"a.txt\" was not installed\n"), std::string::npos)
        << sync.out;
    EXPECT_NE(sync.out.find("Test Conduit: completed with errors\n"), std::string::npos)
        << sync.out;
    EXPECT_EQ(sync.out.find("Test Conduit: OK"), std::string::npos) << sync.out;
    EXPECT_NE(sync.out.find("HotSync completed with errors\n"), std::string::npos) << sync.out;
    EXPECT_NE(sync.err.find("hotsync: Test Conduit completed with errors"), std::string::npos)
        << sync.err;
    const std::string log = HotSync({"log", "--user", kUser}).out;
    EXPECT_NE(log.find("Error Test Conduit: \"a.txt\" was not installed\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("HotSync completed with errors"), std::string::npos) << log;

    ::unsetenv("ORVANE_TESTCONDUIT_ERROR");
    const CommandResult clean = Sync({"--device", Device()});
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
    EXPECT_NE(clean.out.find("Test Conduit: OK"), std::string::npos) << clean.out;
}

TEST_F(HotSyncCommandTest, ACrashedHotSyncLeavesTheDeviceWhole) {
    ::setenv("ORVANE_TESTCONDUIT_CRASH", "1", 1);
    const CommandResult crashed = Sync({"--device", Device()});
    EXPECT_GE(crashed.exitCode, 128); // ended by a signal
    ::unsetenv("ORVANE_TESTCONDUIT_CRASH");

    CTempDir scratch;
    const std::string memos = ReadWithPalmPdb(scratch, Device() + "/ram/MemoDB.pdb");
    EXPECT_EQ(memos.substr(0, memos.find('\n')), "name=MemoDB type=DATA creator=memo");
    EXPECT_NE(memos.find("record=Shopping"), std::string::npos) << memos; // not purged
    EXPECT_EQ(memos.find("record=lost"), std::string::npos);
    EXPECT_EQ(Sync({"--device", Device()}).exitCode, 0); // the lock went with the process
}

// The conduit built in this tree is the one a HotSync runs by default; what the handheld holds
// and what was changed on it reaches the desktop's data files.
TEST_F(HotSyncCommandTest, TheBuiltConduitBringsTheHandheldToTheDesktop) {
    ASSERT_EQ(HotSync({"device", "folder", "create", Device(), "Games"}).exitCode, 0);
    ASSERT_EQ(HotSync({"device", "file", Device(), "Puzzle", "--folder", "1"}).exitCode, 0);
    const CommandResult sync = HotSync({"sync", "--user", kUser, "--device", Device()});
    ASSERT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    EXPECT_NE(sync.out.find("(" ORVANE_OVSYNC_PATH ")"), std::string::npos) << sync.out;

    const std::string data = UserFolder() + "/Orvane/";
    const Json folders =
        Json::parse(RunCommand(ORVANE_ORVANE_PATH, {"folders", "--data", data, "--json"}).out);
    ASSERT_EQ(folders.size(), 1u) << folders;
    EXPECT_EQ(folders[0]["name"], "Games");
    const Json filed = Json::parse(
        RunCommand(ORVANE_ORVANE_PATH, {"list", "--data", data, "--folder", "1", "--json"}).out);
    ASSERT_EQ(filed.size(), 1u) << filed;
    EXPECT_EQ(filed[0]["name"], "Puzzle");
}

} // namespace

// The conduit's creator, type and folder come from its registration beside the module; a module
// without one, or with a damaged one, is not run.
TEST_F(HotSyncCommandTest, AConduitRunsAsItsRegistrationSays) {
    const std::string module = m_home.Path() + "/conduits/Other.so";
    std::filesystem::create_directories(m_home.Path() + "/conduits");
    std::filesystem::copy_file(ORVANE_OVTESTCONDUIT_PATH, module);
    const std::string registration = m_home.Path() + "/conduits/Other.conduit";
    const auto syncWith = [&](const std::string& text) {
        if (!text.empty()) {
            std::ofstream(registration, std::ios::binary) << text;
        }
        return HotSync({"sync", "--user", kUser, "--device", Device(), "--conduit", module});
    };

    const CommandResult unregistered = syncWith("");
    EXPECT_NE(unregistered.out.find("the conduit " + module +
                                    " is not registered: " + registration + " cannot be read"),
              std::string::npos)
        << unregistered.out;
    EXPECT_EQ(unregistered.exitCode, 1);

    const CommandResult damaged = syncWith("creator = OVRQ\ntype = DATA\nfolder = ../up\n");
    EXPECT_NE(damaged.out.find(registration + ":3: cannot read \"folder = ../up\""),
              std::string::npos)
        << damaged.out;
    EXPECT_FALSE(std::filesystem::exists(UserFolder() + "/up"));

    const CommandResult synced = syncWith("# another conduit\ncreator = Xmpl\ntype = Data\n"
                                          "folder = Example\n");
    ASSERT_EQ(synced.exitCode, 0) << synced.out << synced.err;
    const std::string report = Report();
    EXPECT_EQ(report.substr(0, report.find('\n')),
              "open action=0 folder=" + UserFolder() + "/Example/ creator=Xmpl card=0 type=Data");
}
