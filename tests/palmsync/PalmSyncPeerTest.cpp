// palm-sync, an independent HotSync desktop, as the desktop of the simulated handheld (`hotsync
// device connect`), in both TCP forms: NetSync and the serial protocols over TCP.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CSocketStream.h"
#include "palm/PalmDate.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kSessions = std::string(ORVANE_TEST_DATA_DIR) + "/dlp-sessions/";
// The first run of palm-sync installs its npm packages (the ctest fixture does it before the
// tests); the rest of a run takes a few seconds.
const std::string kPeerSeconds = "300";

// Prints what Palm::PDB reads of a database file, one fact a line, data in hex; the header's
// dates and modification number on lines of their own ("when ...").
const char kDumpScript[] = R"perl(
use strict; use Palm::PDB; use Palm::Raw;
Palm::PDB::RegisterPRCHandlers("Palm::Raw", ["", ""]);
Palm::PDB::RegisterPDBHandlers("Palm::Raw", ["", ""]);
my $pdb = Palm::PDB->new; $pdb->Load($ARGV[0]) or die "load failed";
my @flags = sort grep { $pdb->{attributes}{$_} && /^[A-Z]/ } keys %{$pdb->{attributes}};
print "name=$pdb->{name} type=$pdb->{type} creator=$pdb->{creator} version=$pdb->{version}\n";
print "attributes=@flags\n";
print "when ctime=$pdb->{ctime} mtime=$pdb->{mtime} baktime=$pdb->{baktime} modnum=$pdb->{modnum}\n";
print "appinfo=", unpack("H*", $pdb->{appinfo} // ""), "\nsort=", unpack("H*", $pdb->{sort} // ""), "\n";
for my $r (@{$pdb->{records} // []}) {
    my @a = sort grep { $r->{attributes}{$_} && /^[A-Z]/ } keys %{$r->{attributes}};
    printf "record id=%d category=%d attributes=%s data=%s\n", $r->{id}, $r->{category} // 0,
        "@a", unpack("H*", $r->{data});
}
for my $r (@{$pdb->{resources} // []}) {
    printf "resource type=%s id=%d data=%s\n", $r->{type}, $r->{id}, unpack("H*", $r->{data});
}
)perl";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::uint16_t FreePort() {
    return CListeningSocket("127.0.0.1", 0).Port();
}

// The simulated handheld of a stock device with a card, and palm-sync as its desktop, on a
// loopback port; the parameter: the serial protocols over TCP.
class PalmSyncPeerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!OnPath("node") || !OnPath("npm")) {
            GTEST_SKIP() << "node and npm are needed to run palm-sync (tools/bootstrap installs "
                            "them)";
        }
        if (!fs::exists(ORVANE_PALM_SYNC_DESKTOP)) {
            GTEST_SKIP() << "palm-sync-desktop is not at \"" ORVANE_PALM_SYNC_DESKTOP
                            "\"; configure with -DORVANE_PEERS_DIR=FOLDER";
        }
        ::setenv("PALM_SYNC_CACHE", ORVANE_PALM_SYNC_CACHE, 1);
        ASSERT_EQ(RunCommand(ORVANE_HOTSYNC_PATH, {"user", "add", "Ann"}).exitCode, 0);
        ASSERT_EQ(RunCommand(ORVANE_HOTSYNC_PATH,
                             {"device", "create", Device(), "--user", "Ann", "--card1", "sd"})
                      .exitCode,
                  0);
    }

    std::string Device() const { return m_home.Path() + "/palm"; }
    std::string Folder(const std::string& name) const { return m_home.Path() + "/" + name; }

    // Runs palm-sync with args while the device calls it; the device's own result in device.
    // A run of palm-sync that logs an error fails the test.
    CommandResult PalmSync(std::vector<std::string> args, CommandResult* device = nullptr) {
        const std::string port = std::to_string(FreePort());
        std::vector<std::string> command = {
            "--kill-after=10", kPeerSeconds, ORVANE_PALM_SYNC_DESKTOP, "--port", port, "--"};
        if (GetParam()) {
            command.insert(command.end(), {"--serial", "net"});
        } else {
            command.push_back("--net");
        }
        args.insert(args.begin(), command.begin(), command.end());
        std::vector<std::string> connect = {"device", "connect",   Device(), "127.0.0.1:" + port,
                                            "--wait", kPeerSeconds};
        if (GetParam()) {
            connect.push_back("--serial-over-tcp");
        }
        auto handheld = std::async(std::launch::async,
                                   [connect] { return RunCommand(ORVANE_HOTSYNC_PATH, connect); });
        const CommandResult peer = RunCommand("/usr/bin/timeout", args);
        const CommandResult handheldResult = handheld.get();
        EXPECT_EQ(peer.exitCode, 0) << peer.out << peer.err;
        EXPECT_EQ(handheldResult.exitCode, 0) << handheldResult.err;
        for (const char* word : {"Error", "error", "Failed", "failed"}) {
            EXPECT_EQ((peer.out + peer.err).find(word), std::string::npos)
                << "palm-sync logged: " << peer.out << peer.err;
        }
        if (device != nullptr) {
            *device = handheldResult;
        }
        return peer;
    }

    // What Palm::PDB reads of the file; with keepDates false, without the dates and
    // modification number.
    std::string Dump(const std::string& file, bool keepDates = true) const {
        const std::string script = Folder("dump.pl");
        std::ofstream(script) << kDumpScript;
        const CommandResult run = RunCommand("/usr/bin/perl", {script, file});
        EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
        std::istringstream lines(run.out);
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (keepDates || !line.starts_with("when ")) {
                kept += line + "\n";
            }
        }
        return kept;
    }

    std::vector<CRamDatabaseInfo> Databases() const {
        return CHandheldDevice::Open(Device()).Ram().List();
    }

    CTempHome m_home;
};

TEST_P(PalmSyncPeerTest, InfoShowsTheHandheld) {
    const CommandResult info = PalmSync({"info"});
    EXPECT_NE(info.err.find("User name:\tAnn"), std::string::npos) << info.err;
    EXPECT_NE(info.err.find("DLP version:\t1.4"), std::string::npos) << info.err;
    EXPECT_NE(info.err.find("OS version:\t5."), std::string::npos) << info.err;
}

TEST_P(PalmSyncPeerTest, ListNamesEveryDatabaseOfRamAndRom) {
    const CommandResult list = PalmSync({"list", "--ram", "--rom"});
    std::set<std::string> listed;
    std::istringstream lines(list.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("=> ")) {
            listed.insert(line.substr(3));
        }
    }
    std::set<std::string> expected;
    for (const CRamDatabaseInfo& info : Databases()) {
        expected.insert(info.m_strName);
    }
    EXPECT_EQ(listed, expected);
}

TEST_P(PalmSyncPeerTest, PullSavesEveryRamDatabaseAsTheDeviceHoldsIt) {
    const std::string to = Folder("pulled");
    fs::create_directories(to);
    PalmSync({"pull", "--ram", "-o", to});
    std::size_t compared = 0;
    for (const CRamDatabaseInfo& info : Databases()) {
        const std::string pulled = to + "/" + fs::path(info.m_strHostPath).filename().string();
        if (info.IsReadOnly()) {
            EXPECT_FALSE(fs::exists(pulled)) << pulled;
            continue;
        }
        ASSERT_TRUE(fs::exists(pulled)) << pulled;
        EXPECT_EQ(Dump(pulled), Dump(info.m_strHostPath)) << info.m_strName;
        ++compared;
    }
    EXPECT_GT(compared, 10u);
}

TEST_P(PalmSyncPeerTest, PushInstallsTheRecordedSessionsFiles) {
    const std::uint32_t before = PalmDateNow();
    PalmSync({"push", kSessions + "OnBoardHeaderV40.pdb", kSessions + "SrcEdit.prc"});
    for (const char* file : {"OnBoardHeaderV40.pdb", "SrcEdit.prc"}) {
        const CPalmDatabase sent = LoadPalmDatabaseFile(kSessions + file);
        const CHandheldDevice device = CHandheldDevice::Open(Device());
        const std::optional<CRamDatabaseInfo> installed = device.Ram().Find(sent.m_strName);
        ASSERT_TRUE(installed) << file;
        EXPECT_EQ(Dump(installed->m_strHostPath, false), Dump(kSessions + file, false)) << file;
        // Made now, as a handheld stamps a database it is sent.
        const CPalmDatabase db = *device.Ram().Load(sent.m_strName);
        EXPECT_GE(db.m_dwCreationDate, before) << file;
        EXPECT_GE(db.m_dwModificationDate, before) << file;
    }
}

TEST_P(PalmSyncPeerTest, ASecondSyncIsFastAndBringsWhatChangedOnTheHandheld) {
    const std::string folder = Folder("palm-sync");
    CommandResult device;
    PalmSync({"sync", "Ann", "-d", folder}, &device);
    EXPECT_NE(device.out.find("log: Sync type is"), std::string::npos) << device.out;
    const std::string backup = folder + "/Ann/backup/MemoDB.pdb";
    ASSERT_TRUE(fs::exists(backup));

    // A memo changed on the handheld between the two syncs.
    const CHandheldDevice handheld = CHandheldDevice::Open(Device());
    CPalmDatabase memos = *handheld.Ram().Load("MemoDB");
    const std::string text = "Meeting moved to Monday";
    memos.m_records.at(1).m_data.assign(text.begin(), text.end());
    memos.m_records.at(1).m_data.push_back(0);
    memos.m_records.at(1).m_bAttributes |= PalmRecAttr::kDirty;
    handheld.Ram().Save(memos);

    PalmSync({"sync", "Ann", "-d", folder}, &device);
    EXPECT_NE(device.out.find("log: Sync type is fast sync"), std::string::npos) << device.out;
    const CPalmDatabase synced = LoadPalmDatabaseFile(backup);
    const CPalmRecord* changed = synced.FindRecord(memos.m_records.at(1).m_dwUniqueId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->m_data, memos.m_records.at(1).m_data);
    // The handheld's marks were reset after the sync.
    EXPECT_FALSE(CHandheldDevice::Open(Device()).Ram().Load("MemoDB")->m_records.at(1).IsDirty());
}

INSTANTIATE_TEST_SUITE_P(ConnectionForms, PalmSyncPeerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SerialOverTcp" : "NetSync";
                         });

} // namespace
