#include <filesystem>
#include <gtest/gtest.h>

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CIconList.h"
#include "tests/support/TempDir.h"

namespace {

// The file catalog and the icon list save themselves when released. A store of theirs whose
// file exists but cannot be read (a folder stands in its place here) is not opened empty as
// though the file were missing: it would save over the file later.
TEST(StoreFileTest, AFileThatCannotBeReadIsNotTakenForMissing) {
    CTempDir dir;
    for (const char* name : {"files.dat", "iconList.dat"}) {
        std::filesystem::create_directory(dir.File(name));
    }
    EXPECT_THROW(GetFileCatalog(dir.Path(), true), CArchiveException);
    EXPECT_EQ(FileCatalog(), nullptr);
    EXPECT_THROW(CIconList{dir.Path()}, CArchiveException);

    // A folder that does not exist only means the files are missing.
    const std::string absent = dir.File("absent");
    EXPECT_EQ(GetFileCatalog(absent, false), nullptr);
    EXPECT_NO_THROW(CIconList{absent});
}

} // namespace
