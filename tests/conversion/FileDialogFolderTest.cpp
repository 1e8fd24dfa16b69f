// The folder the file dialogs open in, kept in the registry.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop/conversion/CFileDialogFolder.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FileDialogFolderTest, RemembersTheFolderOfTheLastChoiceWhileItIsAFolder) {
    const CTempHome home;
    CFileDialogFolder folder;
    EXPECT_EQ(folder.Folder(), std::nullopt);

    const std::string downloads = home.Path() + "/Downloads";
    std::filesystem::create_directories(downloads);
    folder.Remember(downloads + "/Game.prc");
    EXPECT_EQ(CFileDialogFolder().Folder(), downloads);
    std::string stored;
    CRegistryKey registry;
    ASSERT_EQ(registry.Open(CFileDialogFolder::kKey), ERegResult::Success);
    ASSERT_EQ(registry.ReadString(CFileDialogFolder::kValue, stored), ERegResult::Success);
    EXPECT_EQ(stored, downloads);

    std::filesystem::remove_all(downloads); // gone since: the dialog opens elsewhere
    EXPECT_EQ(folder.Folder(), std::nullopt);
    folder.Remember("list.csv"); // a name without a folder changes nothing
    EXPECT_EQ(CRegistryKey().Open(CFileDialogFolder::kKey), ERegResult::Success);
    EXPECT_EQ(folder.Folder(), std::nullopt);
}

} // namespace
