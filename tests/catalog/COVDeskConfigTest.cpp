#include "catalog/COVDeskConfig.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "catalog/Archive.h"
#include "catalog/OVDeskConfigFormat.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TempDir.h"

namespace {

// Items 1 to 13 of ovdskc.dat with recognisable values, written from the layout.
CByteBuilder DeviceItems(std::uint32_t version) {
    CByteBuilder b;
    b.U32(version).U32(8192).U32(4096).U32(65536).U32(1000).U32(0).U32(0);
    b.U16(3).U16(0xFFFF).Str("CompactFlash").Str("No Card");
    for (int block = 0; block < 2; ++block) {
        for (std::uint8_t i = 0; i < 20; ++i) {
            b.U8(static_cast<std::uint8_t>(block * 0x40 + i));
        }
    }
    return b;
}

void ExpectDeviceItems(const COVDeskConfigFields& r) {
    EXPECT_EQ(r.m_dwRamTotal, 8192u);
    EXPECT_EQ(r.m_dwRamFree, 4096u);
    EXPECT_EQ(r.m_dwCard1Total, 65536u);
    EXPECT_EQ(r.m_dwCard1Free, 1000u);
    EXPECT_EQ(r.m_wCard1Kind, 3);
    EXPECT_EQ(r.m_wCard2Kind, 0xFFFF);
    EXPECT_EQ(r.m_strCard1Name, "CompactFlash");
    EXPECT_EQ(r.m_strCard2Name, "No Card");
    EXPECT_EQ(r.m_abDeviceBlock1[19], 19);
    EXPECT_EQ(r.m_abDeviceBlock2[0], 0x40);
}

void ExpectViewDefaults(const COVDeskConfigFields& r) {
    EXPECT_EQ(r.m_nViewMode, 0);
    EXPECT_EQ(r.m_nStorageFilter, -1);
    EXPECT_EQ(r.m_dwSelectedNodeId, 0u);
    EXPECT_EQ(r.m_nSelectedNodeKind, 1);
    EXPECT_EQ(r.m_nShowHidden, 0);
}

TEST(COVDeskConfigTest, WithoutAFileKeepsTheConstructionValues) {
    CTempDir dir;
    COVDeskConfig config(dir.Path());
    EXPECT_EQ(static_cast<const COVDeskConfigFields&>(config), COVDeskConfigFields{});
    ExpectViewDefaults(config);
    EXPECT_EQ(config.m_dwRamTotal, 0u);
    EXPECT_EQ(config.m_wCard1Kind, 0xFFFF); // no card in either slot
    EXPECT_EQ(config.m_wCard2Kind, 0xFFFF);
    EXPECT_TRUE(config.m_strDeviceTag.empty());
    EXPECT_EQ(config.m_strFolder, dir.Path());
    EXPECT_EQ(config.FilePath(), dir.Path() + "/ovdskc.dat");
    EXPECT_FALSE(config.Load());
    EXPECT_FALSE(std::filesystem::exists(config.FilePath()));

    COVDeskConfig slashed(dir.Path() + "/");
    EXPECT_EQ(slashed.FilePath(), dir.Path() + "/ovdskc.dat");
}

TEST(COVDeskConfigTest, SaveWritesTheLayoutByteByByte) {
    CTempDir dir;
    COVDeskConfig config(dir.Path());
    config.m_dwRamTotal = 0x01020304;
    config.m_dwRamFree = 5;
    config.m_dwCard1Total = 6;
    config.m_dwCard1Free = 7;
    config.m_dwCard2Total = 8;
    config.m_dwCard2Free = 9;
    config.m_wCard1Kind = 0xFFFF;
    config.m_wCard2Kind = 2;
    config.m_strCard1Name = "No Card";
    config.m_strCard2Name = "Memory Stick";
    config.m_abDeviceBlock1.fill(0xA1);
    config.m_abDeviceBlock2.fill(0xB2);
    config.m_nViewMode = 3;
    config.m_nStorageFilter = 2;
    config.m_dwSelectedNodeId = 0x4321;
    config.m_nSelectedNodeKind = 0;
    config.m_nShowHidden = 1;
    config.m_strDeviceTag = "DI"; // not stored
    ASSERT_TRUE(config.Save());

    CByteBuilder b;
    b.U32(2).U32(0x01020304).U32(5).U32(6).U32(7).U32(8).U32(9);
    b.U8(0xFF).U8(0xFF).U8(0x02).U8(0x00); // card kinds FFFF and 2
    b.Str("No Card").Str("Memory Stick");
    for (int i = 0; i < 20; ++i) {
        b.U8(0xA1);
    }
    for (int i = 0; i < 20; ++i) {
        b.U8(0xB2);
    }
    b.U32(3).U32(2).U32(0x4321).U32(0).U32(1);
    EXPECT_EQ(ReadBytes(config.FilePath()), b.Bytes());
}

TEST(COVDeskConfigTest, SavedSizeIs92BytesPlusTheNames) {
    const std::size_t lengths[][2] = {{0, 0}, {7, 12}, {254, 255}, {300, 70000}};
    for (const auto& [first, second] : lengths) {
        SCOPED_TRACE(testing::Message() << first << ", " << second);
        CTempDir dir;
        COVDeskConfig config(dir.Path());
        config.m_strCard1Name.assign(first, 'a');
        config.m_strCard2Name.assign(second, 'b');
        config.m_abDeviceBlock2[7] = 0x77;
        config.m_nStorageFilter = 3;
        ASSERT_TRUE(config.Save());
        EXPECT_EQ(std::filesystem::file_size(config.FilePath()),
                  92 + ArchiveStringPrefixSize(first) + first + ArchiveStringPrefixSize(second) +
                      second);
        const COVDeskConfig again(dir.Path());
        EXPECT_EQ(static_cast<const COVDeskConfigFields&>(again),
                  static_cast<const COVDeskConfigFields&>(config));
    }
}

TEST(COVDeskConfigTest, ViewSettingsAreReadFromVersionTwoOn) {
    for (const std::uint32_t version : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        CByteBuilder b = DeviceItems(version);
        if (version >= 2) {
            b.U32(1).U32(0).U32(77).U32(4).U32(1);
        }
        COVDeskConfigFields record;
        EXPECT_EQ(ReadOvdskcDat(b.Bytes(), "ovdskc.dat", record), version);
        ExpectDeviceItems(record);
        if (version >= 2) {
            EXPECT_EQ(record.m_nViewMode, 1);
            EXPECT_EQ(record.m_nStorageFilter, 0);
            EXPECT_EQ(record.m_dwSelectedNodeId, 77u);
            EXPECT_EQ(record.m_nSelectedNodeKind, 4);
            EXPECT_EQ(record.m_nShowHidden, 1);
        } else {
            ExpectViewDefaults(record);
        }
    }
}

TEST(COVDeskConfigTest, VersionOneFileLoadsDeviceDataAndKeepsViewDefaults) {
    CTempDir dir;
    WriteBytes(dir.File("ovdskc.dat"), DeviceItems(1).Bytes());
    const COVDeskConfig config(dir.Path());
    ExpectDeviceItems(config);
    ExpectViewDefaults(config);
}

TEST(COVDeskConfigTest, EmptyFileLoadsAndChangesNothing) {
    CTempDir dir;
    WriteBytes(dir.File("ovdskc.dat"), {});
    COVDeskConfig config(dir.Path());
    EXPECT_EQ(static_cast<const COVDeskConfigFields&>(config), COVDeskConfigFields{});
    config.m_dwRamFree = 12;
    config.m_nViewMode = 2;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.m_dwRamFree, 12u);
    EXPECT_EQ(config.m_nViewMode, 2);
}

TEST(COVDeskConfigTest, TruncatedFileThrowsNamingItAndIsLeftAlone) {
    CTempDir dir;
    const std::string path = dir.File("ovdskc.dat");
    CByteBuilder full = DeviceItems(2);
    full.U32(1).U32(0).U32(77).U32(4).U32(1);
    const auto& bytes = full.Bytes();
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
        WriteBytes(path, cut);
        try {
            COVDeskConfig config(dir.Path());
            ADD_FAILURE() << "expected an archive error";
        } catch (const CArchiveException& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
        }
        EXPECT_EQ(ReadBytes(path), cut);
    }
}

TEST(COVDeskConfigTest, FailedLoadLeavesTheRecordAsItWas) {
    CTempDir dir;
    COVDeskConfig config(dir.Path());
    config.m_dwRamTotal = 99;
    config.m_strCard1Name = "SD Card";
    const std::vector<std::uint8_t> bytes = DeviceItems(2).Bytes(); // view settings missing
    WriteBytes(config.FilePath(), bytes);
    EXPECT_THROW(config.Load(), CArchiveException);
    EXPECT_EQ(config.m_dwRamTotal, 99u);
    EXPECT_EQ(config.m_strCard1Name, "SD Card");
}

TEST(COVDeskConfigTest, FailedSaveReportsFalseAndKeepsWhatWasThere) {
    CTempDir dir;
    COVDeskConfig missingFolder(dir.File("absent"));
    EXPECT_FALSE(missingFolder.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent")));

    // A folder in the file's place cannot be replaced; it stays with what it holds.
    std::filesystem::create_directories(dir.File("ovdskc.dat/keep"));
    COVDeskConfig blocked(dir.Path());
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("ovdskc.dat/keep")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
