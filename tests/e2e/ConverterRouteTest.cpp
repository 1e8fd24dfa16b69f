// The converter route end to end: a real plug-in hands a PC file to a real converter program,
// which queues its database with the install aide; the catalog records the file as the file
// installer does; the next HotSync puts the database into handheld RAM and the rescan brings
// it back into the catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "catalog/EntryFlags.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "handheld/device/CRamStore.h"
#include "platform/automation/CAutomationClient.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/windows/CWindowList.h"
#include "tests/e2e/HotSyncFixture.h"

namespace {

class ConverterRouteTest : public HotSyncFixture {
protected:
    void SetUp() override {
        SyncOk();
        CRegistryKey user;
        ASSERT_EQ(user.Create("Software\\Orvane\\User"), ERegResult::Success);
        ASSERT_EQ(user.WriteString("CurrentUser", kUser), ERegResult::Success);
    }
    void TearDown() override {
        // The converter programs outlive a conversion, as the real ones do.
        const CWindowList windows;
        for (const CWindowHandle& window : windows.EnumWindows()) {
            windows.SendCloseMessage(window);
        }
        CAutomationResult<CAutomationObject> quickOffice =
            CAutomationClient().GetActiveObject("{6F1D2A40-3C5B-4E7A-9B21-51C0DE0FF1CE}");
        if (quickOffice.Ok()) {
            quickOffice.Value().Call("Quit");
        }
    }

    static void Install(const std::vector<std::string>& command) {
        const CommandResult result =
            RunCommand(command.front(), {command.begin() + 1, command.end()});
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    }
    std::string PcFile(const std::string& name, const std::string& content) const {
        const std::string path = m_home.Path() + "/My Documents/" + name;
        std::filesystem::create_directories(m_home.Path() + "/My Documents");
        WriteBytes(path, {content.begin(), content.end()});
        return path;
    }
    // Converts through the plug-in and records the file as the file installer's converter
    // route does: the converter's codes, the installed name or the PC name cut at its first
    // dot, flags 0x0201.
    void ConvertAndRecord(const std::string& plugin, const std::string& path) const {
        CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
        CConverterPlugin* converter = nullptr;
        for (std::size_t i = 0; i < registry.InstalledCount(); ++i) {
            if (registry.InstalledAt(i)->RegistryName() == plugin) {
                converter = registry.InstalledAt(i);
            }
        }
        ASSERT_NE(converter, nullptr) << plugin << " is not installed";
        std::string name;
        ASSERT_EQ(converter->RunConversion(path, kUser, 0, name), 1);
        const std::string extension = path.substr(path.rfind('.') + 1);
        if (name.empty()) {
            const std::string fileName = std::filesystem::path(path).filename().string();
            name = fileName.substr(0, fileName.find('.'));
        }
        ChangeCatalog([&](CFileCatalog& catalog) {
            CFileEntry* entry =
                catalog.AddInstalledEntry(0, 0, 0, 0, converter->CreatorFor(extension),
                                          converter->TypeFor(extension), 0, 0, 0, name, path);
            ASSERT_NE(entry, nullptr);
            entry->m_dwFlags = OV_ENTRY_NEW | OV_ENTRY_CONVERTED;
        });
    }
    // Waits until the converter program has queued the file (it works on its own).
    void AwaitQueued(const std::string& fileName) const {
        const std::string queued =
            m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/" + fileName;
        for (int i = 0; i < 200 && !std::filesystem::exists(queued); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(queued)) << fileName << " was not queued";
    }
    CPalmDatabase RamDocument(const std::string& name) const {
        return RamDatabase(CRamStore::FileNameFor(name, false));
    }
};

} // namespace

TEST_F(ConverterRouteTest, ReportDocThroughDocumentsToGoReachesHandheldRam) {
    Install({ORVANE_ORVANE_PATH, "plugin", "register", ORVANE_OVDTGCVT_PATH});
    Install({ORVANE_DOCSTOGO_PATH, "--register"});
    CRegistryKey key;
    ASSERT_EQ(key.Open("Software\\Orvane\\Converters\\DocsToGo"), ERegResult::Success);
    key.WriteDword("WindowWaitMs", 200);
    key.WriteDword("WindowWaitCount", 50);

    ConvertAndRecord("DocsToGo", PcFile("Report.doc", std::string(6000, 'x')));
    const CFileEntry recorded = CatalogEntry("Report");
    EXPECT_EQ(recorded.m_dwCreator, 0x44544750u);
    EXPECT_EQ(recorded.m_dwType, 0x52434831u);
    EXPECT_EQ(recorded.m_dwFlags, 0x0201u);
    AwaitQueued("Report.pdb");

    SyncOk();
    const CPalmDatabase onHandheld = RamDocument("Report");
    EXPECT_EQ(onHandheld.m_dwCreator, 0x44544750u);
    EXPECT_EQ(onHandheld.m_dwType, 0x52434831u);
    const CFileEntry rescanned = CatalogEntry("Report");
    EXPECT_EQ(rescanned.m_dwCreator, 0x44544750u);
    EXPECT_EQ(rescanned.m_dwType, 0x52434831u);
    EXPECT_EQ(rescanned.m_dwFlags & OV_ENTRY_CONVERTED, 0u);
}

TEST_F(ConverterRouteTest, BudgetXlsThroughQuickOfficeReachesHandheldRam) {
    Install({ORVANE_ORVANE_PATH, "plugin", "register", ORVANE_OVQOCVT_PATH});
    Install({ORVANE_QUICKSHEETPC_PATH, "--register"});

    ConvertAndRecord("QuickOffice", PcFile("Budget.2002.xls", "sheet bytes"));
    EXPECT_EQ(CatalogEntry("Budget.2002").m_dwCreator, 0x53707264u);
    SyncOk();
    const CPalmDatabase onHandheld = RamDocument("Budget.2002");
    EXPECT_EQ(onHandheld.m_dwCreator, 0x53707264u);
    EXPECT_EQ(onHandheld.m_dwType, 0x44617461u);
    EXPECT_EQ(CatalogEntry("Budget.2002").m_dwType, 0x44617461u);
}

TEST_F(ConverterRouteTest, NotesTxtThroughPalmDocComesBackAsTheOriginalText) {
    Install({ORVANE_ORVANE_PATH, "plugin", "register", ORVANE_OVPALMDOCCVT_PATH});
    const std::string text = "Call Bob\nBuy stamps\n";
    ConvertAndRecord("PalmDoc", PcFile("notes.txt", text));
    SyncOk();
    const std::string onHandheld = Device() + "/ram/" + CRamStore::FileNameFor("notes", false);
    ASSERT_TRUE(std::filesystem::exists(onHandheld));
    const std::string back = m_home.Path() + "/back.txt";
    const CommandResult decoded = RunCommand("/usr/bin/txt2pdbdoc", {"-d", onHandheld, back});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::vector<std::uint8_t> bytes = ReadBytes(back);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_TRUE(InCatalog("notes"));
}
