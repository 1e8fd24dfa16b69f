#include "desktop/frame/CCsvExportCommand.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileListCsv.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

class CCsvExportCommandTest : public testing::Test {
protected:
    void TearDown() override { ReleaseFileCatalog(); }
    void OpenCatalog(int entries) {
        m_fixture.AddUser("Alice", 11, true);
        m_fixture.WriteCatalog("Alice", entries);
        ASSERT_NE(GetFileCatalog(m_fixture.DataFolder("Alice"), false), nullptr);
    }
    std::string Target() const { return m_fixture.DataFolder("Alice") + "list.csv"; }
    static CCsvExportCommand::FileChooser Choose(std::optional<std::string> path) {
        return [path] { return path; };
    }
    std::string ReadText(const std::string& path) {
        const auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    CDesktopFixture m_fixture;
    const CCsvExportCommand m_command{"SD Card", "No Card"};
};

TEST_F(CCsvExportCommandTest, WithoutCatalogTheUserIsToldAndNoDialogOpens) {
    bool asked = false;
    EXPECT_FALSE(m_command.Run([&] {
        asked = true;
        return std::optional<std::string>("/tmp/never.csv");
    }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(m_fixture.Boxes().Texts(), std::vector<std::string>{"Problem accessing file list"});
}

TEST_F(CCsvExportCommandTest, CancelWritesNothing) {
    OpenCatalog(2);
    EXPECT_FALSE(m_command.Run(Choose(std::nullopt)));
    EXPECT_TRUE(m_fixture.Boxes().Texts().empty());
}

TEST_F(CCsvExportCommandTest, ChosenFileIsReplacedByTheWholeCatalog) {
    OpenCatalog(3);
    WriteBytes(Target(), std::vector<std::uint8_t>(10000, 'x'));
    EXPECT_TRUE(m_command.Run(Choose(Target())));
    const std::string text = ReadText(Target());
    EXPECT_EQ(text.rfind(CFileListCsv::kHeader, 0), 0u);
    EXPECT_NE(text.find("\"App00002\""), std::string::npos);
    EXPECT_EQ(text.find('x'), std::string::npos);
}

TEST_F(CCsvExportCommandTest, FailedWriteIsToldWithItsReasonAndKeepsTheOldFile) {
    OpenCatalog(50);
    WriteBytes(Target(), {'o', 'l', 'd'});
    {
        const CFileSizeLimit limit(200);
        EXPECT_FALSE(m_command.Run(Choose(Target())));
    }
    EXPECT_EQ(ReadText(Target()), "old");
    ASSERT_EQ(m_fixture.Boxes().Texts().size(), 1u);
    const std::string message = m_fixture.Boxes().Texts().front();
    EXPECT_EQ(message.rfind("The file list could not be exported: ", 0), 0u) << message;
    EXPECT_NE(message.find(Target()), std::string::npos) << message;
}

} // namespace
