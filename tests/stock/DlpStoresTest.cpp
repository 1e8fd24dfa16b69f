// The handheld application's rules carried out from the PC over DLP on a simulated handheld:
// what a damaged or hostile handheld answers cannot lead the PC to name or write a file
// anywhere but where it belongs, and a copy that fails leaves its source in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "handheld/app/CHandheldApp.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CStockContent.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/pdb/FileIo.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/stock/CDlpCardFiles.h"
#include "hotsync/stock/CDlpHandheldStores.h"
#include "palm/CPalmFileError.h"
#include "palm/FourCharCode.h"
#include "palm/PalmDate.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The in-memory connection to the simulated handheld, with a hook that may change each answer
// (by its call) before the desktop reads it.
class CTweakingTransport : public ITransport {
public:
    using Tweak = std::function<void(std::uint8_t command, SDlpResponse&)>;

    explicit CTweakingTransport(ITransport& inner) : m_inner(inner) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override {
        m_bLast = SDlpRequest::Decode(message).m_bCommand;
        m_inner.Send(message);
    }
    std::vector<std::uint8_t> Receive() override {
        std::vector<std::uint8_t> answer = m_inner.Receive();
        if (!m_tweak) {
            return answer;
        }
        SDlpResponse response = SDlpResponse::Decode(answer);
        m_tweak(m_bLast, response);
        return response.Encode();
    }

    Tweak m_tweak;

private:
    ITransport& m_inner;
    std::uint8_t m_bLast = 0;
};

// Changes the entries of the answer's first argument, decoded with the call's layout.
void ChangeEntries(SDlpResponse& response, const std::string& list,
                   const std::function<void(std::vector<CDlpFields>&)>& change) {
    SDlpArgument& arg = response.m_args.at(0);
    const std::vector<SDlpField>& layout =
        FindDlpCall(response.m_bCommand)->ResponseArg(arg.m_bId)->m_fields;
    std::size_t consumed = 0;
    CDlpFields fields = DecodeDlpFields(layout, arg.m_data, consumed);
    std::vector<CDlpFields> entries = fields.Entries(list);
    change(entries);
    fields.SetEntries(list, std::move(entries));
    arg.m_data = EncodeDlpFields(layout, fields);
}

// Names the first listed entry differently.
CTweakingTransport::Tweak RenameFirst(std::uint8_t command, const std::string& list,
                                      const std::string& name) {
    return [=](std::uint8_t answered, SDlpResponse& response) {
        if (answered == command && response.m_wError == 0) {
            ChangeEntries(response, list, [&](std::vector<CDlpFields>& entries) {
                if (!entries.empty()) {
                    entries.front().SetText("name", name);
                }
            });
        }
    };
}

class DlpStoresTest : public ::testing::Test {
protected:
    DlpStoresTest() {
        CDeviceSettings settings;
        settings.m_cards[0].m_wKind = CardKind::kSd;
        settings.m_cards[0].m_dwSizeKb = 4096;
        settings.m_bStock = true;
        const CHandheldDevice device = CHandheldDevice::Create(m_dir.File("palm"), settings);
        CStockContent(PalmDateNow()).Fill(device);
        m_handheld.emplace(CHandheldDevice::Open(device.Folder()));
        m_transport.emplace(m_handheld->DesktopTransport());
        m_session.emplace(*m_transport);
        m_session->ReadSysInfo();
        m_stores.emplace(*m_session);
    }

    std::string CardFolder() const { return m_dir.File("palm") + "/card1"; }
    // Every file below the test's folder, by path.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path())) {
            files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    CTempDir m_dir;
    std::optional<CSimulatedHandheld> m_handheld;
    std::optional<CTweakingTransport> m_transport;
    std::optional<CDlpSession> m_session;
    std::optional<CDlpHandheldStores> m_stores;
};

TEST_F(DlpStoresTest, DatabaseNamesThatCannotBeTakenAreLeftOutAndShownEscaped) {
    const struct {
        const char* m_what;
        std::string m_name;
        const char* m_shown;
    } cases[] = {{"control byte", std::string("Evil\x01Name"), "\"Evil\\x01Name\""},
                 {"empty", "", "\"\""},
                 {"delete byte", "Rub\x7fout", "\"Rub\\x7fout\""}};
    for (const auto& c : cases) {
        CDlpSession session(*m_transport);
        const CDlpHandheldStores stores(session);
        m_transport->m_tweak = RenameFirst(DlpCommand::kReadDbList, "databases", c.m_name);
        std::vector<std::string> problems;
        const std::vector<CRamDatabaseInfo> listed = stores.Ram().List(&problems);
        m_transport->m_tweak = {};
        for (const CRamDatabaseInfo& info : listed) {
            EXPECT_NE(info.m_strName, c.m_name) << c.m_what;
        }
        ASSERT_FALSE(problems.empty()) << c.m_what;
        EXPECT_NE(problems.front().find(c.m_shown), std::string::npos)
            << c.m_what << ": " << problems.front();
    }
}

TEST_F(DlpStoresTest, CardEntriesThatAreNotPlainNamesAreNeitherListedNorFollowed) {
    const std::vector<std::string> before = AllFiles();
    for (const std::string& name : {std::string(".."), std::string("."), std::string("a/b"),
                                    std::string("..\\..\\x"), std::string("Bell\x07.txt")}) {
        CDlpSession session(*m_transport);
        const CDlpHandheldStores stores(session);
        m_transport->m_tweak = RenameFirst(DlpCommand::kVfsDirEntryEnumerate, "entries", name);
        const CDlpCardFiles* card = stores.Card(1);
        ASSERT_NE(card, nullptr);
        const std::vector<CCardFile> files = card->List();
        m_transport->m_tweak = {};
        for (const CCardFile& file : files) {
            EXPECT_EQ(file.m_strCardPath.find(name), std::string::npos) << file.m_strCardPath;
            EXPECT_TRUE(ICardFiles::IsSafeCardPath(file.m_strCardPath)) << file.m_strCardPath;
        }
        ASSERT_FALSE(card->Skipped().empty()) << name;
    }
    // The rescan over such a listing writes the catalog and nothing else.
    m_transport->m_tweak = RenameFirst(DlpCommand::kVfsDirEntryEnumerate, "entries", "../../x");
    CHandheldApp app(*m_stores);
    EXPECT_TRUE(app.FileScan().Ok());
    EXPECT_TRUE(app.WriteBack().Ok());
    m_transport->m_tweak = {};
    for (const std::string& file : AllFiles()) {
        const bool known = std::find(before.begin(), before.end(), file) != before.end();
        EXPECT_TRUE(known || file.starts_with(m_dir.File("palm") + "/ram/")) << file;
    }
}

TEST_F(DlpStoresTest, AnAnswerNamingAnotherDatabaseIsRefused) {
    m_transport->m_tweak = [](std::uint8_t command, SDlpResponse& response) {
        if (command == DlpCommand::kFindDb) {
            ChangeEntries(response, "info", [](std::vector<CDlpFields>& entries) {
                entries.at(0).SetText("name", "OrvaneDB");
            });
        }
    };
    EXPECT_THROW(m_stores->Ram().Find("MemoDB"), CPalmFileError);
}

TEST_F(DlpStoresTest, ACutOffPlacingIsFinishedOnlyInsideTheCard) {
    const struct {
        const char* m_what;
        std::string m_target;
        bool m_bPlaced;
    } cases[] = {{"a card path", "/PALM/Launcher/Done.txt", true},
                 {"out of the card", "/../../outside.txt", false},
                 {"relative", "outside.txt", false},
                 {"the note itself", CDlpCardFiles::kPlacingName, false}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = {'d', 'o', 'n', 'e'};
        WriteBytes(CardFolder() + CDlpCardFiles::kPartialName, bytes);
        WriteBytes(CardFolder() + CDlpCardFiles::kPlacingName,
                   {c.m_target.begin(), c.m_target.end()});
        CDlpSession session(*m_transport);
        const CDlpHandheldStores stores(session);
        const std::vector<CCardFile> files = stores.Card(1)->List();
        EXPECT_FALSE(fs::exists(CardFolder() + CDlpCardFiles::kPlacingName)) << c.m_what;
        EXPECT_FALSE(fs::exists(CardFolder() + CDlpCardFiles::kPartialName)) << c.m_what;
        EXPECT_FALSE(fs::exists(m_dir.File("outside.txt"))) << c.m_what;
        EXPECT_FALSE(fs::exists(m_dir.File("palm/outside.txt"))) << c.m_what;
        const bool listed = std::any_of(files.begin(), files.end(), [&](const CCardFile& file) {
            return file.m_strCardPath == c.m_target;
        });
        EXPECT_EQ(listed, c.m_bPlaced) << c.m_what;
        if (c.m_bPlaced) {
            EXPECT_EQ(ReadFileBytes(CardFolder() + c.m_target), bytes);
        }
    }
}

TEST_F(DlpStoresTest, AMoveToTheCardThatCannotBeWrittenKeepsTheDatabase) {
    CHandheldApp app(*m_stores);
    ASSERT_TRUE(app.FileScan().Ok());
    const std::optional<std::uint32_t> id = app.FindFile(0, "Field Notes");
    ASSERT_TRUE(id);
    m_transport->m_tweak = [](std::uint8_t command, SDlpResponse& response) {
        if (command == DlpCommand::kVfsFileWrite) {
            response.m_wError = DlpError::kNotEnoughSpace;
            response.m_args.clear();
        }
    };
    EXPECT_FALSE(app.MoveFile(*id, 1, 0).Ok());
    m_transport->m_tweak = {};
    EXPECT_TRUE(app.WriteBack().Ok());
    EXPECT_TRUE(m_handheld->Device().Ram().Find("Field Notes"));

    // Once the card takes it, the database moves and leaves RAM.
    EXPECT_TRUE(app.MoveFile(*id, 1, 0).Ok());
    EXPECT_TRUE(app.WriteBack().Ok());
    EXPECT_FALSE(m_handheld->Device().Ram().Find("Field Notes"));
    EXPECT_TRUE(fs::exists(CardFolder() + "/PALM/Launcher/Field Notes.pdb"));
}

// The requests of one HotSync's rescan by the stand-in: a session of its own, as a HotSync has.
std::size_t RescanRequests(CSimulatedHandheld& handheld, ITransport& transport) {
    const std::size_t before = handheld.DesktopTransport().RequestCount();
    CDlpSession session(transport);
    const CDlpHandheldStores stores(session);
    CHandheldApp app(stores);
    EXPECT_TRUE(app.FolderInit().Ok());
    EXPECT_TRUE(app.FileScan().Ok());
    EXPECT_TRUE(app.WriteBack().Ok());
    return handheld.DesktopTransport().RequestCount() - before;
}

TEST_F(DlpStoresTest, ARescanWithoutChangesCostsNoRequestsPerDatabase) {
    const auto addDatabases = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            CPalmDatabase db;
            db.m_strName = "Db " + std::to_string(i);
            db.m_dwType = PalmCode("DATA");
            db.m_dwCreator = PalmCode("test");
            db.AddRecord({1, 2, 3}, 0);
            m_handheld->Device().Ram().Save(db);
        }
    };
    const auto unchanged = [&] {
        RescanRequests(*m_handheld, *m_transport); // the first one writes the catalog
        RescanRequests(*m_handheld, *m_transport);
        return RescanRequests(*m_handheld, *m_transport);
    };
    addDatabases(0, 100);
    const std::size_t few = unchanged();
    addDatabases(100, 1100);
    const std::size_t many = unchanged();
    // The database list takes a request per batch of databases; nothing else may grow.
    EXPECT_LT(many, few + 100) << few << " requests for 100 databases";
}

} // namespace
