// orvane converters, link, open, dump of pcmap.dat and --user.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "palm/FourCharCode.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShellOpenRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

CommandResult Orvane(const std::vector<std::string>& arguments) {
    return RunCommand(ORVANE_ORVANE_PATH, arguments);
}

// A HotSync user "Jane" whose catalog holds the entry "Report".
class ConverterCommandsTest : public testing::Test {
protected:
    ConverterCommandsTest() {
        EXPECT_GE(AddHotSyncUser("Jane", 7), 0);
        GetHotSyncUserFolderPath(7, m_strFolder);
        m_strFolder += "Orvane/";
        std::filesystem::create_directories(m_strFolder);
        CFileCatalog* catalog = GetFileCatalog(m_strFolder, true);
        auto entry = std::make_unique<CFileEntry>();
        entry->m_strName = "Report";
        entry->m_dwCreator = PalmCode("TstC");
        catalog->InsertIntoFolder(std::move(entry));
        ReleaseFileCatalog();
        GetFolderTree(m_strFolder, true);
        ReleaseFolderTree();
        std::ofstream(m_strPcFile) << "report\n";
    }

    CTempHome m_home;
    std::string m_strFolder;
    std::string m_strPcFile = m_home.Path() + "/Report.txt";
    CShellOpenRecorder m_shell{m_home.Path()};
};

TEST_F(ConverterCommandsTest, RegisterAndListAConverterPlugin) {
    const std::string library = m_home.Path() + "/OVTestCvt.so";
    std::filesystem::copy_file(ORVANE_OVTESTCVT_PATH, library);
    ASSERT_EQ(Orvane({"converters", "register", library}).exitCode, 0);
    const CommandResult listed = Orvane({"converters", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const auto converters = nlohmann::json::parse(listed.out);
    ASSERT_EQ(converters["installed"].size(), 1u);
    EXPECT_EQ(converters["installed"][0]["registryName"], "OVTestCvt");
    EXPECT_EQ(converters["installed"][0]["filePath"], library);
    EXPECT_EQ(converters["installed"][0]["extensions"][0]["creator"], "TstC");
    EXPECT_EQ(converters["associations"][0]["extension"], "tst");
    EXPECT_TRUE(converters["notInstalled"].empty());
    // The listing shows the defaults without writing them.
    EXPECT_EQ(Orvane({"reg", "list", "Software\\Orvane\\Assoc"}).exitCode, 1);
    EXPECT_NE(Orvane({"converters", "register", m_strPcFile}).exitCode, 0);
}

// A registry file that cannot be parsed is an error naming the file and the line, as `orvane
// reg` reports it, not an empty listing.
TEST_F(ConverterCommandsTest, AMalformedRegistryIsNamedWithItsLine) {
    const std::string registry = m_home.Path() + "/.config/orvane/registry.reg";
    std::filesystem::create_directories(m_home.Path() + "/.config/orvane");
    std::ofstream(registry) << "REGEDIT4\n\n\"loose\"=\"value\"\n";
    const std::string where = registry + ":3: ";
    EXPECT_NE(Orvane({"reg", "list", "Software"}).err.find(where), std::string::npos);
    for (const auto& arguments : {Names{"converters"}, Names{"converters", "--json"}}) {
        const CommandResult listed = Orvane(arguments);
        EXPECT_EQ(listed.exitCode, 1) << listed.out;
        EXPECT_EQ(listed.out, "");
        EXPECT_EQ(listed.err.rfind("orvane: " + where, 0), 0u) << listed.err;
    }
}

TEST_F(ConverterCommandsTest, LinkOpenAndDumpByUserOrFolder) {
    EXPECT_NE(Orvane({"open", "--user", "Jane", "Report"}).err.find("is not linked"),
              std::string::npos);
    EXPECT_NE(Orvane({"link", "--user", "Jane", "Report", m_home.Path() + "/missing"}).exitCode, 0);
    EXPECT_NE(Orvane({"link", "--user", "Jane", "Nobody", m_strPcFile}).exitCode, 0);
    ASSERT_EQ(Orvane({"link", "--user", "Jane", "Report", m_strPcFile}).exitCode, 0);
    EXPECT_EQ(Orvane({"link", "--data", m_strFolder, "Report"}).out, m_strPcFile + "\n");

    const CommandResult opened = Orvane({"open", "--user", "Jane", "Report"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(m_shell.Opened(), Names{m_strPcFile});

    const auto dumped =
        nlohmann::json::parse(Orvane({"dump", "--json", m_strFolder + "pcmap.dat"}).out);
    EXPECT_EQ(dumped["name"], "pcmap.dat");
    EXPECT_EQ(dumped["count"], 1);
    EXPECT_EQ(dumped["links"][0]["path"], m_strPcFile);

    ASSERT_EQ(Orvane({"link", "--user", "Jane", "Report", "--remove"}).exitCode, 0);
    EXPECT_NE(Orvane({"link", "--user", "Jane", "Report"}).exitCode, 0);
    EXPECT_NE(Orvane({"list", "--user", "Nobody"}).err.find("no HotSync user is named Nobody"),
              std::string::npos);
    EXPECT_EQ(Orvane({"folders", "--user", "Jane"}).exitCode, 0);
}

} // namespace
