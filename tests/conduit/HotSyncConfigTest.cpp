#include <gtest/gtest.h>

#include "catalog/Archive.h"
#include "conduit/settings/CHotSyncConfig.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TempDir.h"

namespace {

TEST(HotSyncConfigTest, VersionOneFileLoadsWithoutSupportDialogsAndSavesAsVersionTwo) {
    CTempDir dir;
    WriteBytes(dir.File("ovhsc.dat"), CByteBuilder().U32(1).U32(1).U32(0).Bytes());
    CHotSyncConfig config(dir.Path());
    EXPECT_EQ(config.m_dwFolderPalmWins, 1u);
    EXPECT_EQ(config.m_dwFilePalmWins, 0u);
    EXPECT_EQ(config.m_dwShowSupportDialogs, 0u);
    config.m_dwFilePalmWins = 1;
    config.m_dwShowSupportDialogs = 1;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ReadBytes(dir.File("ovhsc.dat")), CByteBuilder().U32(2).U32(1).U32(1).U32(1).Bytes());
}

TEST(HotSyncConfigTest, VersionTwoFileCarriesAllThree) {
    CTempDir dir;
    WriteBytes(dir.File("ovhsc.dat"), CByteBuilder().U32(2).U32(0).U32(1).U32(1).Bytes());
    const CHotSyncConfig config(dir.Path());
    EXPECT_EQ(config, (HotSyncConfigFields{1, 0, 1}));
}

TEST(HotSyncConfigTest, MissingOrEmptyFileGivesTheDefaults) {
    CTempDir dir;
    EXPECT_EQ(CHotSyncConfig(dir.Path()), HotSyncConfigFields{});
    WriteBytes(dir.File("ovhsc.dat"), {});
    CHotSyncConfig config(dir.Path());
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config, HotSyncConfigFields{});
}

TEST(HotSyncConfigTest, TruncatedFileIsAnErrorNamingIt) {
    CTempDir dir;
    WriteBytes(dir.File("ovhsc.dat"), CByteBuilder().U32(2).U32(1).U32(1).Bytes());
    try {
        CHotSyncConfig config(dir.Path());
        FAIL() << "a 12-byte version 2 file loaded";
    } catch (const CArchiveException& error) {
        EXPECT_NE(std::string(error.what()).find("ovhsc.dat"), std::string::npos);
    }
}

TEST(HotSyncConfigTest, SaveMakesTheConduitFolder) {
    CTempDir dir;
    CHotSyncConfig config(dir.Path() + "/Jo/Orvane/");
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ReadBytes(dir.File("Jo/Orvane/ovhsc.dat")).size(), 16u);
}

TEST(HotSyncConfigTest, ReaderFromBytesReportsTheVersion) {
    HotSyncConfigFields fields{1, 1, 1};
    const auto bytes = CByteBuilder().U32(1).U32(0).U32(1).Bytes();
    EXPECT_EQ(ReadOvhscDat(bytes, "ovhsc.dat", fields), 1u);
    EXPECT_EQ(fields, (HotSyncConfigFields{1, 0, 1})) << "version 1 keeps showSupportDialogs";
}

} // namespace
