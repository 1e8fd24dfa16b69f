/*
 * Runs `hotsync net` commands against a simulated handheld whose answers are changed just before
 * they are sent, and checks exit codes, printed text and files. The fixture's Net starts the
 * handheld, runs one command to its end and keeps the handheld's failure text and the commands it
 * received for the checks that follow. The changes are tweak functions given each request with its
 * answer, many of them built by OnAnswer. Two tests use a CDlpSession directly as the desktop: one
 * to set its limits, the other to send a log entry to a `hotsync device connect` command.
 */
#include <algorithm>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <set>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CStockContent.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"
#include "tests/dlp/ScriptedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
namespace C = DlpCommand;

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

// `hotsync net` commands against handhelds that answer as old, refusing or hostile ones do.
class NetPeerTest : public ::testing::Test {
protected:
    NetPeerTest() : m_device(MakeDevice(m_dir.File("palm"))) {}

    // Static because it runs in the constructor's initializer list, before the members declared
    // after m_device exist.
    static CHandheldDevice MakeDevice(const std::string& folder) {
        CDeviceSettings settings;
        settings.m_strUserName = "Jane";
        settings.m_cards[0] = CCardSlot{CardKind::kSd, 4096, "card1"};
        CHandheldDevice device = CHandheldDevice::Create(folder, settings);
        // The tests count on this content: they name MemoDB and the card file
        // PALM/Launcher/Atlas.pdb.
        CStockContent(PalmDateNow()).Fill(device);
        return device;
    }

    // Runs `hotsync net ARGS` while the device answers it, each answer changed by tweak.
    CommandResult Net(std::vector<std::string> args, const CScriptedHandheld::Tweak& tweak) {
        // The probing socket is closed again at once, so that the command itself can listen on the
        // port.
        const std::uint16_t port = CListeningSocket("127.0.0.1", 0).Port();
        CScriptedHandheld handheld(m_device, port, tweak);
        // The arguments are a copy and are wrapped on both sides: {"list"} becomes net list --port
        // N --wait 20.
        args.insert(args.begin(), "net");
        args.insert(args.end(), {"--port", std::to_string(port), "--wait", "20"});
        const CommandResult result = HotSync(args);
        // Both members are overwritten by each run, so a test has to check them before it calls
        // Net again.
        m_handheldFailure = handheld.Finish();
        m_commands = handheld.Commands();
        return result;
    }

    // Looks only at the commands of the latest Net call.
    bool Sent(std::uint8_t command) const {
        return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
    }

    // Must stay declared before m_device: members are built in this order and destroyed in
    // reverse, so the folder is there before the device is made in it and until the device is
    // gone.
    CTempDir m_dir;
    CHandheldDevice m_device;
    std::vector<std::uint8_t> m_commands;
    std::string m_handheldFailure;
};

TEST_F(NetPeerTest, ARefusedLogEntryStillEndsTheSync) {
    const CommandResult list = Net({"list"}, [](const SDlpRequest& request, SDlpResponse& answer) {
        // The refusal is a warning to the desktop: the message goes to the error output while the
        // exit code stays 0.
        if (request.m_bCommand == C::kAddSyncLogEntry) {
            answer.m_wError = DlpError::kNotEnoughSpace;
        }
    });
    EXPECT_EQ(m_handheldFailure, "");
    // back() on an empty vector is undefined, so the test stops here if no command arrived.
    ASSERT_FALSE(m_commands.empty());
    EXPECT_EQ(m_commands.back(), C::kEndOfSync);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.err.find("AddSyncLogEntry failed on the handheld: not enough space"),
              std::string::npos)
        << list.err;
}

// Expansion and VFS calls came with DLP 1.2: an older handheld is not asked them.
TEST_F(NetPeerTest, AHandheldBeforeDlp12IsAskedNoCardCalls) {
    const CommandResult info = Net({"info"}, [](const SDlpRequest& request, SDlpResponse& answer) {
        if (request.m_bCommand == C::kReadSysInfo) {
            // Only the minor number is changed; the rest of the system information stays as the
            // device gave it.
            SetResponseField(answer, DlpArg::kSecond, "dlpMinor", 1);
        }
    });
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Cards:       none"), std::string::npos) << info.out;
    // Relies on the card calls being numbered from kExpSlotEnumerate upwards, so one comparison
    // covers them together.
    EXPECT_TRUE(std::none_of(m_commands.begin(), m_commands.end(),
                             [](std::uint8_t command) { return command >= C::kExpSlotEnumerate; }));
    EXPECT_TRUE(Sent(C::kEndOfSync));
}

// A handheld inflating its answers beyond what Palm OS holds is refused at the answer, naming
// the call; the sync still ends in order and nothing of the database is saved.
TEST_F(NetPeerTest, InflatedAnswersAreRefusedNamingTheCall) {
    // The returned tweak outlives this call, so it holds command and bytes by value. Answers that
    // already carry an error pass unchanged.
    const auto inflate = [](std::uint8_t command, std::size_t bytes) {
        return [command, bytes](const SDlpRequest& request, SDlpResponse& answer) {
            if (request.m_bCommand == command && answer.m_wError == DlpError::kNone) {
                ChangeResponse(answer, DlpArg::kFirst, [&](CDlpFields& fields) {
                    fields.SetBytes("data", std::vector<std::uint8_t>(bytes, 0x5a));
                });
            }
        };
    };
    // The messages repeat the sizes set here: 1u << 20 is 1048576. The third case leaves the data
    // alone and raises only the record count that FindDB reports.
    const struct {
        CScriptedHandheld::Tweak tweak;
        const char* message;
    } cases[] = {
        {inflate(C::kReadRecord, 1u << 20), "ReadRecord answered 1048576 bytes"},
        {inflate(C::kReadAppBlock, 70000), "ReadAppBlock answered 70000 bytes"},
        {[](const SDlpRequest& request, SDlpResponse& answer) {
             if (request.m_bCommand == C::kFindDb) {
                 SetResponseField(answer, DlpArg::kSecond, "recordCount", 70000);
             }
         },
         "FindDB: MemoDB has 70000 entries"},
    };
    for (const auto& c : cases) {
        // The cases can share one folder without clearing it, because none of them may leave
        // MemoDB.pdb there.
        const std::string to = m_dir.File("fetched");
        const CommandResult fetch = Net({"fetch", "MemoDB", "--to", to}, c.tweak);
        EXPECT_EQ(fetch.exitCode, 1) << c.message;
        EXPECT_NE(fetch.out.find(c.message), std::string::npos) << fetch.out;
        EXPECT_FALSE(std::filesystem::exists(to + "/MemoDB.pdb")) << c.message;
        EXPECT_EQ(m_handheldFailure, "");
        EXPECT_TRUE(Sent(C::kEndOfSync)) << c.message;
    }
}

// A card file is read whole before it is saved: one said to be larger than that is left out.
TEST_F(NetPeerTest, ACardFileBeyondWhatIsReadIsLeftOut) {
    const std::string to = m_dir.File("backup");
    const CommandResult backup = Net(
        {"backup", "--cards", "--to", to}, [](const SDlpRequest& request, SDlpResponse& answer) {
            if (request.m_bCommand == C::kVfsFileSize) {
                // 300u << 20 is 314572800, the number expected in the message. The file itself
                // stays small, so only the size the handheld states can cause the refusal.
                SetResponseField(answer, DlpArg::kFirst, "size", 300u << 20);
            }
        });
    EXPECT_EQ(backup.exitCode, 1);
    EXPECT_NE(backup.out.find("card1/PALM/Launcher/Atlas.pdb: VFSFileSize: 314572800 bytes"),
              std::string::npos)
        << backup.out;
    // One card file left out makes the exit code 1, yet the databases are still saved.
    EXPECT_TRUE(std::filesystem::exists(to + "/MemoDB.pdb"));
    EXPECT_EQ(m_handheldFailure, "");
}

// A database, and all of a session's, past their bounds: refused, and the database closed.
TEST_F(NetPeerTest, DatabasesBeyondTheirBoundsAreRefusedAndClosed) {
    // This listener stays open and is handed to the connection, unlike the one in Net, because the
    // desktop side runs in this process.
    CListeningSocket listener("127.0.0.1", 0);
    CScriptedHandheld handheld(m_device, listener.Port(), [](const SDlpRequest&, SDlpResponse&) {});
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, 20s, 5s);
        // Two bounds are tried in turn: 300 bytes for one database stops MemoDB, then 2000 bytes
        // for the session stops the loop over the whole list.
        SDlpLimits limits;
        limits.m_qwDatabaseBytes = 300;
        limits.m_qwSessionBytes = 2000;
        CDlpSession session(connection.Transport(), limits);
        session.ReadSysInfo();
        const std::vector<SDlpDatabaseInfo> all = session.ListDatabases(DlpListFlags::kRam);
        const auto memos = std::find_if(
            all.begin(), all.end(), [](const auto& info) { return info.m_strName == "MemoDB"; });
        // The iterator is dereferenced below, so the test must end here if MemoDB is not listed.
        ASSERT_NE(memos, all.end());
        // Written out instead of EXPECT_THROW because the text of the error is checked as well as
        // its type.
        try {
            session.ReadDatabase(*memos);
            FAIL() << "MemoDB was read";
        } catch (const CDlpLimitError& error) {
            EXPECT_NE(std::string(error.what()).find("MemoDB passes 300 bytes"), std::string::npos)
                << error.what();
        }
        // Handle 1 is taken to be the one MemoDB was opened under, as the first database of this
        // sync. Were it still open, the close would succeed and this check would fail.
        EXPECT_THROW(session.CloseDb(1), CDlpCallError); // closed already
        // With 1 MiB allowed for each database, the 2000 bytes for the session are the bound the
        // small stock databases run into.
        limits.m_qwDatabaseBytes = 1u << 20;
        CDlpSession whole(connection.Transport(), limits);
        std::size_t read = 0;
        // The loop as a whole is the statement under test, since the database at which the total
        // passes 2000 bytes depends on the stock content.
        EXPECT_THROW(
            for (const SDlpDatabaseInfo& info
                 : all) { read += whole.ReadDatabase(info).m_records.size(); },
            CDlpLimitError);
        // Sent over the same transport after both refusals, which shows that they left requests
        // and answers in step.
        session.EndOfSync();
    }
    EXPECT_EQ(handheld.Finish(), "");
}

// What a tweak does to the answers of one call.
CScriptedHandheld::Tweak OnAnswer(std::uint8_t command, std::function<void(SDlpResponse&)> change) {
    // The handheld runs the tweak after this function has returned, so both values are captured by
    // copy. Changes that reach straight into m_args[0] rely on being given only answers without an
    // error.
    return [command, change](const SDlpRequest& request, SDlpResponse& answer) {
        if (request.m_bCommand == command && answer.m_wError == DlpError::kNone) {
            change(answer);
        }
    };
}

// The card folder listings name entry `from` as `to`.
CScriptedHandheld::Tweak CardEntryNamed(const std::string& from, const std::string& to) {
    return OnAnswer(C::kVfsDirEntryEnumerate, [from, to](SDlpResponse& answer) {
        ChangeResponse(answer, DlpArg::kFirst, [&](CDlpFields& fields) {
            // This is a copy, so the renamed entries have to be put back with SetEntries. Their
            // number does not change, and the count sent beside them still fits.
            std::vector<CDlpFields> entries = fields.Entries("entries");
            for (CDlpFields& entry : entries) {
                // Matches in whichever folder is being listed, so the name must occur only where
                // the change is wanted.
                if (entry.Text("name") == from) {
                    entry.SetText("name", to);
                }
            }
            fields.SetEntries("entries", std::move(entries));
        });
    });
}

// Every file below folder, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders are inserted too, so a stray empty folder also shows up: a tree with
        // out/MemoDB.pdb gives "out" and "out/MemoDB.pdb".
        files.insert(std::filesystem::relative(file.path(), folder).string());
    }
    return files;
}

// Damaged, oversized or hostile database lists, card listings and answers: each is refused with
// a message or shown escaped, the sync ends in order, and nothing is written outside the folder
// the command was given (the tests' folder holds only the device and that folder after).
TEST_F(NetPeerTest, HostileAnswersAreRefusedOrEscapedAndWriteNothingOutside) {
    // Database names the handheld may hold: a path, a climb out of the folder, terminal controls.
    for (const char* name : {"../../Escape", "Sub/Dir", "\x1b]0;owned\x07\x1b[2J"}) {
        CPalmDatabase db;
        db.m_strName = name;
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("EvIl");
        db.m_records.push_back({0, 1, {1, 2, 3}});
        // The file on the host gets a plain name made from the length of the database name, here
        // evil12.pdb, evil7.pdb and evil14.pdb; the name under test is stored inside. Two names of
        // equal length would overwrite each other.
        SavePalmDatabaseFile(
            m_device.Folder() + "/ram/evil" + std::to_string(db.m_strName.size()) + ".pdb", db);
    }
    WriteBytes(m_device.Folder() + "/card1/PALM/Launcher/\x1b[31mRed.pdb", {1});
    const std::string to = m_dir.File("out");
    // Named so that the checks in the loop can tell by comparison which command a case ran.
    const std::vector<std::string> backup = {"backup", "--cards", "--to", to};
    const std::vector<std::string> list = {"list", "--cards"};
    const std::vector<std::string> fetch = {"fetch", "../../Escape", "Sub/Dir", "--to", to};
    // Some tweaks resize or overwrite the raw argument bytes instead of going through the field
    // helpers, so that the lengths and counts inside no longer agree with the data. For those the
    // message need only name the call.
    const struct {
        const char* what;
        std::vector<std::string> command;
        CScriptedHandheld::Tweak tweak;
        const char* message; // in what the command printed; nullptr: it succeeds
    } cases[] = {
        {"hostile database names", backup, [](const SDlpRequest&, SDlpResponse&) {}, nullptr},
        {"hostile database names listed", list, [](const SDlpRequest&, SDlpResponse&) {}, nullptr},
        {"hostile database names fetched", fetch, [](const SDlpRequest&, SDlpResponse&) {},
         nullptr},
        {"a card entry that climbs out", backup, CardEntryNamed("Atlas.pdb", "../../../Out.pdb"),
         "not a plain name"},
        {"a card entry of two parts", backup, CardEntryNamed("Atlas.pdb", "A/B.pdb"),
         "not a plain name"},
        {"a card entry of the parent", backup, CardEntryNamed("Launcher", ".."),
         "not a plain name"},
        {"a card file named with controls", list, [](const SDlpRequest&, SDlpResponse&) {},
         nullptr},
        {"a database list cut short", list,
         OnAnswer(C::kReadDbList, [](SDlpResponse& answer) { answer.m_args[0].m_data.resize(20); }),
         "ReadDBList"},
        {"a database entry longer than the list", list,
         OnAnswer(C::kReadDbList, [](SDlpResponse& answer) { answer.m_args[0].m_data[4] = 0xff; }),
         "ReadDBList"},
        {"a card listing cut short", list,
         OnAnswer(C::kVfsDirEntryEnumerate,
                  [](SDlpResponse& answer) { answer.m_args[0].m_data.resize(10); }),
         "VFSDirEntryEnumerate"},
        {"a card listing counting more than it holds", list,
         OnAnswer(C::kVfsDirEntryEnumerate,
                  [](SDlpResponse& answer) { answer.m_args[0].m_data[5] = 0x7f; }),
         "VFSDirEntryEnumerate"},
        {"a card folder of more entries than a folder holds", list,
         OnAnswer(C::kVfsDirEntryEnumerate,
                  [](SDlpResponse& answer) {
                      ChangeResponse(answer, DlpArg::kFirst, [](CDlpFields& fields) {
                          fields.SetEntries(
                              "entries",
                              std::vector<CDlpFields>(
                                  70000,
                                  CDlpFields().SetNumber("attributes", 0).SetText("name", "f")));
                          // The count is raised along with the entries, so the listing agrees with
                          // itself and only its size is left to refuse.
                          fields.SetNumber("count", 70000);
                      });
                  }),
         "a folder of more than 65536 entries"},
    };
    for (const auto& c : cases) {
        // Files found after a run must come from that run. On the first pass the folder does not
        // exist yet, which remove_all accepts.
        std::filesystem::remove_all(to);
        const CommandResult run = Net(c.command, c.tweak);
        // Joined because a message may be printed on either stream.
        const std::string printed = run.out + run.err;
        if (c.message == nullptr) {
            EXPECT_EQ(run.exitCode, 0) << c.what << ": " << printed;
        } else {
            EXPECT_NE(run.exitCode, 0) << c.what << ": " << printed;
            EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
        }
        // Holds for failing runs as well: an error message that quotes a name must not carry a raw
        // escape byte either.
        EXPECT_EQ(printed.find('\x1b'), std::string::npos) << c.what << ": " << printed;
        // Only a listing that succeeds is sure to print both names. The doubled backslashes stand
        // for the visible text \x1b, not for the control byte.
        if (c.command == list && c.message == nullptr) {
            EXPECT_NE(run.out.find("\\x1b[31mRed.pdb"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << run.out;
        }
        EXPECT_EQ(m_handheldFailure, "") << c.what;
        EXPECT_TRUE(Sent(C::kEndOfSync)) << c.what;
        std::set<std::string> here = FilesBelow(m_dir.Path());
        // Compares the exact name or the name with a slash, so a stray "output" or "palm2" beside
        // the two folders would remain in the set and fail the test.
        std::erase_if(here, [](const std::string& path) {
            return path == "palm" || path.starts_with("palm/") || path == "out" ||
                   path.starts_with("out/");
        });
        EXPECT_EQ(here, std::set<std::string>()) << c.what;
        // The saved names are percent-escaped: in "../../Escape" the leading dot becomes %2E and
        // each slash %2F, while the other dots stay.
        if (c.command != list && c.message == nullptr) {
            EXPECT_TRUE(std::filesystem::exists(to + "/%2E.%2F..%2FEscape.pdb")) << c.what;
            EXPECT_TRUE(std::filesystem::exists(to + "/Sub%2FDir.pdb")) << c.what;
        }
        // Checked for the backup alone, since fetch asks only for the other two names. The escape
        // byte becomes %1B and the bell %07.
        if (c.command == backup && c.message == nullptr) {
            EXPECT_TRUE(std::filesystem::exists(to + "/%1B]0;owned%07%1B[2J.pdb"));
        }
    }
}

// The desktop's log entries may hold several lines, as real desktops write them.
TEST(DeviceConnectLogTest, EachLineOfTheDesktopsLogEntryIsPrintedAsALine) {
    CTempDir dir;
    const std::string device = dir.File("palm");
    ASSERT_EQ(HotSync({"device", "create", device}).exitCode, 0);
    CListeningSocket listener("127.0.0.1", 0);
    // The listener is already open when the command dials. The lambda refers to locals of the
    // test, so the future has to be collected before they go.
    auto handheld = std::async(std::launch::async, [&] {
        return HotSync(
            {"device", "connect", device, "127.0.0.1:" + std::to_string(listener.Port())});
    });
    {
        CHandheldConnection connection(listener, EConnectionForm::NetSync, 20s, 5s);
        CDlpSession session(connection.Transport());
        session.ReadSysInfo();
        // Mixes both line endings on purpose. The text expected below has two log lines with
        // "HotSync complete" right after them, so neither the carriage return nor the final
        // newline may add anything.
        session.AddSyncLogEntry("OK Memo Pad\nOK Date Book\r\n");
        session.EndOfSync();
    }
    const CommandResult connected = handheld.get();
    EXPECT_EQ(connected.exitCode, 0) << connected.err;
    EXPECT_NE(connected.out.find("log: OK Memo Pad\nlog: OK Date Book\nHotSync complete"),
              std::string::npos)
        << connected.out;
}

} // namespace
