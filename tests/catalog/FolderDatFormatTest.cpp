#include "catalog/FolderDatFormat.h"

#include <gtest/gtest.h>

#include "catalog/Archive.h"
#include "tests/catalog/FolderDatBytes.h"

namespace {

// Every field distinct, so that a swapped or misplaced field shows.
std::vector<CFolderNode> SampleNodes() {
    CFolderNode apps = MakeNode(0x01020304, 0, 0, 0x0A0B0C0D, 0, "Apps");
    apps.m_dwDeviceId = 0x11223344;
    apps.m_dwState = 2;
    apps.m_bAux = 0xAB;
    apps.m_bHasChildren = 1;
    CFolderNode work = MakeNode(0x0A0B0C0D, 0x01020304, 0x01020304, 0, 0x0102, "Work \xE9t\xE9");
    work.m_dwState = 1;
    return {apps, work};
}

std::vector<const CFolderNode*> Pointers(const std::vector<CFolderNode>& nodes) {
    std::vector<const CFolderNode*> pointers;
    for (const CFolderNode& node : nodes) {
        pointers.push_back(&node);
    }
    return pointers;
}

TEST(FolderDatFormatTest, ReaderAndWriterFollowTheLayout) {
    const std::vector<CFolderNode> nodes = SampleNodes();
    const std::vector<std::uint8_t> bytes = HandWrittenFolderDat(nodes);

    const CFolderDatContent content = ReadFolderDat(bytes, "folder.dat");
    EXPECT_EQ(content.m_header.m_strSignature, "folder.dat");
    EXPECT_EQ(content.m_header.m_dwVersion, 1u);
    EXPECT_EQ(content.m_header.m_dwCount, 2u);
    EXPECT_EQ(content.m_nodes, nodes);

    EXPECT_EQ(WriteFolderDat(Pointers(nodes)), bytes);
}

TEST(FolderDatFormatTest, SignatureAndVersionAreTakenAsTheyStand) {
    std::vector<std::uint8_t> bytes = HandWrittenFolderDat(SampleNodes());
    bytes[1] = 'X'; // signature
    bytes[11] = 7;  // version
    const CFolderDatContent content = ReadFolderDat(bytes, "folder.dat");
    EXPECT_EQ(content.m_header.m_strSignature, "Xolder.dat");
    EXPECT_EQ(content.m_header.m_dwVersion, 7u);
    EXPECT_EQ(content.m_nodes.size(), 2u);
}

TEST(FolderDatFormatTest, LongNamesUseTheWiderLengthPrefix) {
    CFolderNode node = MakeNode(5, 0, 0, 0, 0, std::string(300, 'n'));
    const CFolderNode* nodes[] = {&node};
    const std::vector<std::uint8_t> bytes = WriteFolderDat(nodes);
    ASSERT_EQ(bytes.size(), 19u + 28u + 3u + 300u);
    EXPECT_EQ(ReadFolderDat(bytes, "folder.dat").m_nodes.at(0), node);
}

TEST(FolderDatFormatTest, EveryShortenedFileFailsNamingTheFile) {
    const std::vector<std::uint8_t> bytes = HandWrittenFolderDat(SampleNodes());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const std::span<const std::uint8_t> cut(bytes.data(), size);
        try {
            ReadFolderDat(cut, "/home/u/folder.dat");
            ADD_FAILURE() << "a file cut to " << size << " bytes was read";
        } catch (const CArchiveException& error) {
            EXPECT_NE(std::string(error.what()).find("/home/u/folder.dat"), std::string::npos);
        }
    }
}

TEST(FolderDatFormatTest, CountsAndLengthsBeyondTheDataFail) {
    // A count of four billion with one record present.
    EXPECT_THROW(ReadFolderDat(HandWrittenFolderDat(SampleNodes(), 0xFFFFFFFF), "folder.dat"),
                 CArchiveException);
    // A name claiming a 32-bit length of two gigabytes.
    std::vector<std::uint8_t> bytes = HandWrittenFolderDat({MakeNode(1, 0, 0, 0, 0, "")});
    bytes.back() = 0xFF;
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'a'});
    EXPECT_THROW(ReadFolderDat(bytes, "folder.dat"), CArchiveException);
}

} // namespace
