// The private drag payloads of entries and folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "desktop/views/CDragPayload.h"
#include "tests/support/PaneDataFixture.h"

namespace {

class DragPayloadTest : public CPaneDataFixture {};

TEST_F(DragPayloadTest, FilesPayloadKeepsOnlyEntriesOfThisCatalog) {
    CFileEntry* zeta = Entry("Zeta");
    CFileEntry* loose = Entry("Loose");
    CFileEntry stranger;
    // The foreign entry sits between two known ones, so the result shows that it is dropped alone
    // and that the order of the others is kept.
    const std::string bytes = CDragPayload::EncodeFiles({loose, &stranger, zeta});
    const auto entries = CDragPayload::DecodeFiles(bytes, *FileCatalog());
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<CFileEntry*>{loose, zeta}));
    // A payload one byte short is refused as a whole instead of giving the entries that could
    // still be read.
    EXPECT_FALSE(CDragPayload::DecodeFiles(bytes.substr(0, bytes.size() - 1), *FileCatalog()));
    EXPECT_FALSE(CDragPayload::DecodeFiles("", *FileCatalog()));
}

TEST(FolderPayloadTest, PayloadsOfAnotherProcessAreRefused) {
    EXPECT_EQ(CDragPayload::DecodeFolder(CDragPayload::EncodeFolder(42)), 42u);
    // The same bytes decode to 42 on the line above, so the refusal below can only come from the
    // changed first byte.
    std::string bytes = CDragPayload::EncodeFolder(42);
    bytes[0] = static_cast<char>(bytes[0] ^ 0x55); // another process id
    EXPECT_FALSE(CDragPayload::DecodeFolder(bytes));
    EXPECT_FALSE(CDragPayload::DecodeFolder("abc"));
}

} // namespace
