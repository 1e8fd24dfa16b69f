// Opening linked PC files: through the plug-in of the entry's creator, or with the shell.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFileEntry.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcFileLauncher.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/conversion/IPcLinkPrompt.h"
#include "palm/FourCharCode.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/ConversionFixture.h"
#include "tests/support/ShellOpenRecorder.h"

namespace {

using Names = std::vector<std::string>;

// Answers the link dialog and the open-file dialog from a script.
class CScriptedPrompt : public IPcLinkPrompt {
public:
    // Notes each question before answering, so a test can count how often the user was asked.
    ELinkChoice AskToLink(const std::string& entryName) override {
        m_asked.push_back(entryName);
        return m_choice;
    }
    // Without a value it acts as a cancelled file dialog.
    std::optional<std::string> ChoosePcFile() override { return m_chosen; }
    void ShowFileProperties() override { ++m_nProperties; }

    ELinkChoice m_choice = ELinkChoice::Cancel;
    std::optional<std::string> m_chosen;
    Names m_asked;
    int m_nProperties = 0;
};

class PcFileLauncherTest : public CConversionFixture {
protected:
    // The entry is called "Notes" while the file is "Notes file.txt", so a launch can find the
    // file only through the link and not by its name.
    PcFileLauncherTest() {
        std::ofstream(m_strPcFile) << "text\n";
        m_entry.m_strName = "Notes";
        m_entry.m_dwCreator = PalmCode("TstC");
    }

    Names ShellOpened() const { return m_shell.Opened(); }

    // Built from m_home, which belongs to the base class and so exists already at this point.
    CShellOpenRecorder m_shell{m_home.Path()};
    std::string m_strPcFile = m_home.Path() + "/Notes file.txt";
    CFileEntry m_entry;
    CScriptedPrompt m_prompt;
};

// Two rounds with the same link: in the first the plug-in opens the file itself, in the second it
// declines and the shell takes over.
TEST_F(PcFileLauncherTest, ThePluginOfTheCreatorOpensItOrHandsItToTheShell) {
    AddPlugin("Opens", {{"OpenResult", 1u}});
    // A plug-in for another creator, so the launcher has to choose by the creator of the entry.
    AddPlugin("Other", {{"Creators", "Othr"}});
    CPcLinkMap links(m_home.Path());
    links.SetLink("Notes", m_strPcFile);
    {
        const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
        EXPECT_EQ(CPcFileLauncher(links, &registry).LaunchPcFile(m_entry, m_prompt),
                  ELaunchResult::OpenedByPlugin);
        EXPECT_EQ(Calls("Opens").back(), "OV_OpenPCFile\t" + m_strPcFile);
        // A file opened by the plug-in must not be opened a second time by the shell.
        EXPECT_TRUE(ShellOpened().empty());
    }
    // Removes both plug-ins of the first round, so that "Declines" is the only one left for the
    // new registry to load.
    CRegistryKey().DeleteKey("Software\\Orvane\\Converters");
    AddPlugin("Declines");
    const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    EXPECT_EQ(CPcFileLauncher(links, &registry).LaunchPcFile(m_entry, m_prompt),
              ELaunchResult::OpenedByShell);
    // The plug-in is asked before the shell, even though it turns the file down.
    EXPECT_EQ(Calls("Declines").back(), "OV_OpenPCFile\t" + m_strPcFile);
    EXPECT_EQ(ShellOpened(), Names{m_strPcFile});
    EXPECT_TRUE(m_prompt.m_asked.empty());
}

TEST_F(PcFileLauncherTest, WithoutALinkTheUserIsAskedFirst) {
    CPcLinkMap links(m_home.Path());
    // No registry here, so a linked file goes straight to the shell.
    CPcFileLauncher launcher(links, nullptr);
    // The prompt's choice is still Cancel.
    EXPECT_EQ(launcher.LaunchPcFile(m_entry, m_prompt), ELaunchResult::NotLinked);
    m_prompt.m_choice = ELinkChoice::ShowProperties;
    EXPECT_EQ(launcher.LaunchPcFile(m_entry, m_prompt), ELaunchResult::NotLinked);
    EXPECT_EQ(m_prompt.m_nProperties, 1);
    m_prompt.m_choice = ELinkChoice::LinkToPcFile;
    // The user agreed to link, but m_chosen is empty.
    EXPECT_EQ(launcher.LaunchPcFile(m_entry, m_prompt), ELaunchResult::NotLinked); // cancelled
    EXPECT_TRUE(ShellOpened().empty());

    m_prompt.m_chosen = m_strPcFile;
    EXPECT_EQ(launcher.LaunchPcFile(m_entry, m_prompt), ELaunchResult::OpenedByShell);
    EXPECT_EQ(ShellOpened(), Names{m_strPcFile});
    // A new map reads the file again, which shows that the link was saved and not just kept in
    // memory.
    EXPECT_EQ(CPcLinkMap(m_home.Path()).Links().at("Notes"), m_strPcFile);
    // Linked now: the next launch asks nothing.
    EXPECT_EQ(launcher.LaunchPcFile(m_entry, m_prompt), ELaunchResult::OpenedByShell);
    // Five launches but four questions: the last launch found the link made by the fourth.
    EXPECT_EQ(m_prompt.m_asked, (Names{"Notes", "Notes", "Notes", "Notes"}));
}

TEST_F(PcFileLauncherTest, AFileThatIsGoneIsToldToTheUser) {
    CPcLinkMap links(m_home.Path());
    const std::string gone = m_home.Path() + "/gone.txt";
    links.SetLink("Notes", gone);
    // OpenLinked takes no prompt; the failure reaches the user through a message box.
    EXPECT_EQ(CPcFileLauncher(links, nullptr).OpenLinked(m_entry), ELaunchResult::ShellFailed);
    EXPECT_EQ(Messages(), Names{"Could not open " + gone + ": No such file or directory"});
    EXPECT_TRUE(ShellOpened().empty());
}

} // namespace
