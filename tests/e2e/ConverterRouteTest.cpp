// The converter route end to end, as a user takes it: `orvane install` runs the desktop
// program's install rules with the real converter registry, which loads the real plug-ins; they
// hand the PC file to the real converter programs, which queue a Palm database with the install
// aide; the next `hotsync` run puts it into handheld RAM and the rescan brings it back into the
// catalog.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "catalog/EntryFlags.h"
#include "handheld/device/CRamStore.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/FourCharCode.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/windows/CWindowList.h"
#include "tests/e2e/HotSyncFixture.h"
#include "tests/support/ConverterPrograms.h"
#include "tests/support/FileSizeLimit.h"

namespace {

constexpr std::uint32_t kConvertedFlags = OV_ENTRY_NEW | OV_ENTRY_CONVERTED;

class ConverterRouteTest : public HotSyncFixture {
protected:
    void SetUp() override {
        // The document converter is a Qt program: it runs unseen whatever display there is.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        SyncOk();
    }
    // The converter programs outlive a conversion, as the real ones do.
    void TearDown() override {
        EXPECT_EQ(StopConverterPrograms(m_home.Path()), 0u) << "programs left running";
    }

    static void Run(const std::string& program, const std::vector<std::string>& args) {
        const CommandResult result = RunCommand(program, args);
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    }
    // The plug-in registered as its installer does.
    static void RegisterPlugin(const std::string& module) {
        Run(ORVANE_ORVANE_PATH, {"plugin", "register", module});
    }
    // The Documents To Go plug-in and its program, with short waits for the program's window.
    static void InstallDocumentsToGo() {
        RegisterPlugin(ORVANE_OVDTGCVT_PATH);
        Run(ORVANE_DOCSTOGO_PATH, {"--register"});
        CRegistryKey key;
        ASSERT_EQ(key.Open("Software\\Orvane\\Converters\\DocsToGo"), ERegResult::Success);
        ASSERT_EQ(key.WriteDword("WindowWaitMs", 100), ERegResult::Success);
        ASSERT_EQ(key.WriteDword("WindowWaitCount", 100), ERegResult::Success);
    }

    std::string PcFile(const std::string& name, const std::string& content) const {
        const std::string folder = m_home.Path() + "/My Documents";
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "/" + name, {content.begin(), content.end()});
        return folder + "/" + name;
    }
    // `orvane install` of the files into the folder and destination, expecting every one to be
    // installed; the command's result.
    CommandResult Install(const std::vector<std::string>& paths, std::uint32_t folderId = 0,
                          const std::string& to = "ram") const {
        std::vector<std::string> args{"install", "--user", kUser,      "--yes",
                                      "--to",    to,       "--folder", std::to_string(folderId)};
        args.insert(args.end(), paths.begin(), paths.end());
        const CommandResult result = RunCommand(ORVANE_ORVANE_PATH, args);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_NE(result.out.find(std::to_string(paths.size()) +
                                  (paths.size() == 1 ? " file" : " files") + " installed"),
                  std::string::npos)
            << result.out;
        return result;
    }

    std::string QueuedFile(const std::string& fileName, const std::string& user = kUser) const {
        return m_home.Path() + "/.local/share/hotsync/" + user + "/Install/" + fileName;
    }
    // Waits (bounded) until the converter program has queued the file: it converts on its own.
    void AwaitQueued(const std::string& fileName) const {
        const std::string queued = QueuedFile(fileName);
        for (int i = 0; i < 400 && !std::filesystem::exists(queued); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(queued)) << fileName << " was not queued";
    }
    std::string RamFile(const std::string& name) const {
        return Device() + "/ram/" + CRamStore::FileNameFor(name, false);
    }
    // The catalog entry of the name, after checking the codes it has.
    void ExpectCatalogued(const std::string& name, const char (&creator)[5], const char (&type)[5],
                          std::uint32_t flags) const {
        const CFileEntry entry = CatalogEntry(name);
        EXPECT_EQ(entry.m_dwCreator, PalmCode(creator)) << name;
        EXPECT_EQ(entry.m_dwType, PalmCode(type)) << name;
        EXPECT_EQ(entry.m_dwFlags, flags) << name;
    }
    void ExpectInRam(const std::string& name, const char (&creator)[5],
                     const char (&type)[5]) const {
        ASSERT_TRUE(std::filesystem::exists(RamFile(name))) << name << " is not in RAM";
        const CPalmDatabase onHandheld = LoadPalmDatabaseFile(RamFile(name));
        EXPECT_EQ(onHandheld.m_strName, name);
        EXPECT_EQ(onHandheld.m_dwCreator, PalmCode(creator)) << name;
        EXPECT_EQ(onHandheld.m_dwType, PalmCode(type)) << name;
    }
    // How many windows of the document converter are open.
    static std::size_t DocumentConverterWindows() {
        const CWindowList windows;
        std::size_t count = 0;
        for (const CWindowHandle& window : windows.EnumWindows()) {
            count += windows.GetWindowClass(window) == std::optional<std::string>("DocsToGo");
        }
        return count;
    }
};

} // namespace

// The HotSync runs as soon as the install has returned: the plug-in returns once the converter
// program has taken the file and queued its database.
TEST_F(ConverterRouteTest, ReportDocThroughDocumentsToGoReachesHandheldRamInItsFolder) {
    InstallDocumentsToGo();
    const std::uint32_t work = HandheldFolderId("Work");
    ASSERT_NE(work, 0u);
    const std::string report = PcFile("Report.doc", std::string(6000, 'x'));
    Install({report}, work);
    ExpectCatalogued("Report", "DTGP", "RCH1", kConvertedFlags);
    EXPECT_EQ(CatalogEntry("Report").m_dwFolderId, work);
    EXPECT_TRUE(std::filesystem::exists(QueuedFile("Report.pdb")));

    SyncOk();
    ExpectInRam("Report", "DTGP", "RCH1");
    EXPECT_EQ(LoadPalmDatabaseFile(RamFile("Report")).m_records.size(), 2u);
    ExpectCatalogued("Report", "DTGP", "RCH1", 0);
    EXPECT_EQ(CatalogEntry("Report").m_dwFolderId, work);
    const nlohmann::json listed = ListedFile("Report");
    ASSERT_NE(listed, nullptr) << Listing();
    EXPECT_EQ(listed["folder"], work);
}

TEST_F(ConverterRouteTest, BudgetXlsThroughQuickOfficeIsRecordedWithoutItsLastExtension) {
    RegisterPlugin(ORVANE_OVQOCVT_PATH);
    Run(ORVANE_QUICKSHEETPC_PATH, {"--register"});
    Install({PcFile("Budget.2002.xls", "sheet bytes")});
    ExpectCatalogued("Budget.2002", "Sprd", "Data", kConvertedFlags);
    AwaitQueued("Budget.2002.pdb");

    SyncOk();
    ExpectInRam("Budget.2002", "Sprd", "Data");
    ExpectCatalogued("Budget.2002", "Sprd", "Data", 0);
}

TEST_F(ConverterRouteTest, NotesTxtThroughPalmDocComesBackAsTheOriginalText) {
    RegisterPlugin(ORVANE_OVPALMDOCCVT_PATH);
    std::string text;
    for (int line = 0; line < 800; ++line) {
        text += "Line " + std::to_string(line) + ": call Bob, buy stamps\n";
    }
    Install({PcFile("notes.txt", text)});
    ExpectCatalogued("notes", "REAd", "TEXt", kConvertedFlags);

    SyncOk();
    ExpectInRam("notes", "REAd", "TEXt");
    const std::string back = m_home.Path() + "/back.txt";
    const CommandResult decoded = RunCommand("/usr/bin/txt2pdbdoc", {"-d", RamFile("notes"), back});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::vector<std::uint8_t> bytes = ReadBytes(back);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    ExpectCatalogued("notes", "REAd", "TEXt", 0);
}

// A converter that cannot place its output on a card converts for RAM whatever --to asked, and
// the command says where the file goes.
TEST_F(ConverterRouteTest, AConversionForRamIsReportedAsRamWhenACardWasAsked) {
    RegisterPlugin(ORVANE_OVPALMDOCCVT_PATH);
    const CommandResult result =
        Install({PcFile("notes.txt", "buy stamps\n"), PcFile("a.txt", "hello")}, 0, "card1");
    EXPECT_NE(result.out.find("2 files installed (RAM, at the next HotSync)"), std::string::npos)
        << result.out;
    ExpectCatalogued("notes", "REAd", "TEXt", kConvertedFlags);

    const std::string mixed = PcFile("b.txt", "b");
    const std::string card = PcFile("c.bin", "c");
    const CommandResult both = Install({mixed, card}, 0, "card1");
    EXPECT_NE(both.out.find("2 files installed (1 RAM, 1 SD Card, at the next HotSync)"),
              std::string::npos)
        << both.out;
}

// Documents To Go takes the second file in the instance that the first one started.
TEST_F(ConverterRouteTest, ASecondConversionStartsNoSecondDocumentConverter) {
    InstallDocumentsToGo();
    Install({PcFile("Report.doc", "report")});
    ASSERT_EQ(DocumentConverterWindows(), 1u);
    const std::vector<pid_t> converter = ProcessesOfHome(m_home.Path());
    Install({PcFile("Sales.csv", "north,1\nsouth,2\n")});
    AwaitQueued("Report.pdb");
    AwaitQueued("Sales.pdb");
    EXPECT_EQ(DocumentConverterWindows(), 1u);
    EXPECT_EQ(ProcessesOfHome(m_home.Path()), converter);

    SyncOk();
    ExpectInRam("Report", "DTGP", "RCH1");
    ExpectInRam("Sales", "DTGP", "STG1");
}

// A conversion that cannot run is no install: the file takes the direct route, here onto the
// card, and the HotSync copies the PC file there.
TEST_F(ConverterRouteTest, AConverterThatCannotStartLeavesTheFileToTheDirectRoute) {
    InstallDocumentsToGo();
    CRegistryKey key;
    ASSERT_EQ(key.Open("Software\\Orvane\\Converters\\DocsToGo"), ERegResult::Success);
    ASSERT_EQ(key.WriteString("DocsToGoPath", m_home.Path() + "/gone/DocsToGo.exe"),
              ERegResult::Success);
    const std::string report = PcFile("Report.doc", "report");
    const CommandResult installed = Install({report}, 0, "card1");
    EXPECT_NE(installed.err.find("Documents To Go could not be started"), std::string::npos)
        << installed.err;
    EXPECT_EQ(CatalogEntry("Report.doc", 1).m_dwFlags, OV_ENTRY_NEW | OV_ENTRY_TO_CARD);
    EXPECT_FALSE(InCatalog("Report"));

    SyncOk();
    const nlohmann::json onCard = ListedFile("Report.doc", "card1");
    ASSERT_NE(onCard, nullptr) << Listing();
    EXPECT_EQ(ReadBytes(Device() + "/card1" + onCard["path"].get<std::string>()),
              ReadBytes(report));
}

// The document goes to the HotSync user of the install, whoever the current user is, and with
// two users and no current one too.
TEST_F(ConverterRouteTest, DocumentsToGoConvertsForTheUserOfTheInstall) {
    InstallDocumentsToGo();
    ASSERT_EQ(HotSync({"user", "add", "Bob"}).exitCode, 0);
    Install({PcFile("Report.doc", "report")});
    CRegistryKey current;
    ASSERT_EQ(current.Create("Software\\Orvane\\User"), ERegResult::Success);
    ASSERT_EQ(current.WriteString("CurrentUser", "Bob"), ERegResult::Success);
    Install({PcFile("Memo.doc", "memo")});

    EXPECT_TRUE(std::filesystem::exists(QueuedFile("Report.pdb")));
    EXPECT_TRUE(std::filesystem::exists(QueuedFile("Memo.pdb")));
    EXPECT_FALSE(std::filesystem::exists(QueuedFile("Memo.pdb", "Bob")));
    SyncOk();
    ExpectInRam("Report", "DTGP", "RCH1");
    ExpectInRam("Memo", "DTGP", "RCH1");
}

// A conversion that Documents To Go could not queue (the queue's disk is full) is no install:
// the command says what the converter said, records nothing and fails.
TEST_F(ConverterRouteTest, AConversionThatFailsIsReportedAndNothingIsRecorded) {
    InstallDocumentsToGo();
    const std::string report = PcFile("Report.doc", std::string(150000, 'r'));
    const std::string sheet = PcFile("Sheet.xls", std::string(150000, 's'));
    CommandResult result;
    {
        const CFileSizeLimit full(100000);
        result =
            RunCommand(ORVANE_ORVANE_PATH, {"install", "--user", kUser, "--yes", report, sheet});
    }

    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("0 files installed"), std::string::npos) << result.out;
    for (const std::string& file : {report, sheet}) {
        EXPECT_NE(result.err.find("Documents To Go could not convert " + file + ": "),
                  std::string::npos)
            << result.err;
    }
    EXPECT_NE(result.err.find(std::strerror(EFBIG)), std::string::npos) << result.err;
    EXPECT_FALSE(InCatalog("Report"));
    EXPECT_FALSE(InCatalog("Sheet"));
    EXPECT_FALSE(std::filesystem::exists(QueuedFile("Report.pdb")));
}
