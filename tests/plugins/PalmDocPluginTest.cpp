// OVPalmDocCvt.so through the desktop program's loader, with Debian's txt2pdbdoc.
#include <filesystem>

#include "handheld/pdb/PalmDatabaseFile.h"
#include "tests/plugins/PluginFixture.h"

namespace {

constexpr const char* kName = "PalmDoc";

class PalmDocPluginTest : public CPluginFixture {
protected:
    void SetUp() override { Register(ORVANE_OVPALMDOCCVT_PATH); }
};

} // namespace

TEST_F(PalmDocPluginTest, IsInstalledOnlyWhenTxt2PdbDocIsThere) {
    {
        auto registry = Load();
        const CConverterPlugin& plugin = Plugin(*registry, kName);
        EXPECT_TRUE(plugin.IsInstalled());
        EXPECT_EQ(plugin.Extensions(), std::vector<std::string>{"txt"});
        EXPECT_EQ(plugin.CreatorFor("TXT"), 0x52454164u);
        EXPECT_EQ(plugin.TypeFor("txt"), 0x54455874u);
    }
    SetText(kName, "Txt2PdbDocPath", m_home.Path() + "/missing/txt2pdbdoc");
    auto registry = Load();
    CConverterPlugin& plugin = Plugin(*registry, kName);
    EXPECT_FALSE(plugin.IsInstalled());
    EXPECT_NE(plugin.VendorMessage().find("Debian package txt2pdbdoc"), std::string::npos);
    CPluginMessages messages;
    EXPECT_EQ(plugin.SpecialHandleDlg(), 0);
    EXPECT_EQ(messages.Take(), std::vector<std::string>{plugin.VendorMessage()});

    // txt2pdbdoc appears where the key says, with nothing of the registry changed: installing
    // the converter through the plug-in asks its module again.
    std::filesystem::create_directories(m_home.Path() + "/missing");
    std::filesystem::create_symlink("/usr/bin/txt2pdbdoc", m_home.Path() + "/missing/txt2pdbdoc");
    EXPECT_EQ(registry->InstallConverter(plugin), 1);
    EXPECT_TRUE(Plugin(*registry, kName).IsInstalled());
}

TEST_F(PalmDocPluginTest, QueuesAPalmDocDocumentThatTxt2PdbDocReadsBack) {
    const std::string text = "Shopping list\nmilk\n\"eggs\" $(rm -rf x)\n";
    const std::string path = WriteFile("my notes/-notes.v2.txt", text);
    auto registry = Load();
    std::string installedName;
    EXPECT_EQ(Plugin(*registry, kName).RunConversion(path, kUser, 0, installedName), 1);
    EXPECT_EQ(installedName, "-notes.v2");
    ASSERT_EQ(QueuedFiles(), std::vector<std::string>{"-notes.v2.pdb"});
    const CPalmDatabase db = LoadPalmDatabaseFile(QueuedFile("-notes.v2.pdb"));
    EXPECT_EQ(db.m_strName, "-notes.v2");
    EXPECT_EQ(db.m_dwCreator, 0x52454164u);
    EXPECT_EQ(db.m_dwType, 0x54455874u);
    const std::string back = m_home.Path() + "/back.txt";
    const CommandResult decoded =
        RunCommand("/usr/bin/txt2pdbdoc", {"-d", QueuedFile("-notes.v2.pdb"), back});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::vector<std::uint8_t> decodedText = ReadBytes(back);
    EXPECT_EQ(std::string(decodedText.begin(), decodedText.end()), text);
}

TEST_F(PalmDocPluginTest, AFailedConversionIsToldAndQueuesNothing) {
    auto registry = Load();
    CPluginMessages messages;
    std::string installedName;
    EXPECT_EQ(Plugin(*registry, kName)
                  .RunConversion(m_home.Path() + "/absent.txt", kUser, 0, installedName),
              0);
    EXPECT_EQ(messages.Take().size(), 1u);
    EXPECT_TRUE(QueuedFiles().empty());
}
