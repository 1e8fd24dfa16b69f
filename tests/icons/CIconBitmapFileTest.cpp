#include "conduit/icons/CIconBitmapFile.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "conduit/icons/CIconConverter.h"
#include "palm/FourCharCode.h"
#include "tests/icons/PalmBitmapFixture.h"
#include "tests/support/TempDir.h"

namespace {

CIconTempRecord Record(const std::string& name, bool large, std::vector<std::uint8_t> icon) {
    CIconTempRecord record;
    record.m_dwCreator = PalmCode("memo");
    record.m_dwIconSize = large ? CIconTempRecord::kLarge : CIconTempRecord::kSmall;
    record.m_strIconName = name;
    record.m_bitmapFamily = std::move(icon);
    return record;
}

std::vector<std::uint8_t> OneBitFamily() {
    return PalmFamily({MemberSpec::Plain(22, 22, 1)});
}

std::size_t FilesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(CIconBitmapFileTest, WritesTheSmallOrLargeFileOfTheName) {
    CTempDir folder;
    for (const bool large : {false, true}) {
        CLogLines log;
        const auto record = Record("Memo Pad", large, OneBitFamily());
        ASSERT_EQ(CIconBitmapFile::Write(folder.Path(), record, log), kIconRecordDone);
        const std::string file = folder.File(large ? "Memo Pad_L.bmp" : "Memo Pad_S.bmp");
        CLogLines unused;
        EXPECT_EQ(ReadBytes(file),
                  CIconConverter::Convert(record.m_bitmapFamily, large, "Memo Pad", unused).m_bmp);
        ASSERT_EQ(log.m_lines.size(), 1u);
        EXPECT_EQ(log.m_lines[0].rfind("Memo Pad; w: 22; h: 22;", 0), 0u) << log.m_lines[0];
    }
}

TEST(CIconBitmapFileTest, ReplacesAnEarlierFile) {
    CTempDir folder;
    WriteBytes(folder.File("Memo_S.bmp"), {1, 2, 3});
    CLogLines log;
    ASSERT_EQ(CIconBitmapFile::Write(folder.Path(), Record("Memo", false, OneBitFamily()), log),
              kIconRecordDone);
    EXPECT_EQ(ReadBytes(folder.File("Memo_S.bmp")).size(), 62u + 64u);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(CIconBitmapFileTest, RefusesNamesThatCannotBeFileNames) {
    for (const std::string& name : std::vector<std::string>{
             "", ".", "..", "../Memo", "a/b", std::string("a\0b", 3), "Memo\r\nPad", "tab\there"}) {
        CTempDir folder;
        CLogLines log;
        EXPECT_EQ(CIconBitmapFile::Write(folder.Path(), Record(name, true, OneBitFamily()), log),
                  kIconRecordUnusable);
        ASSERT_EQ(log.m_lines.size(), 1u);
        EXPECT_EQ(log.m_lines[0],
                  "Icon of creator 0x6D656D6F refused: its name cannot be used as a file name");
        EXPECT_EQ(FilesIn(folder.Path()), 0u);
    }
}

TEST(CIconBitmapFileTest, UnreadableBitmapIsUnusable) {
    CTempDir folder;
    CLogLines log;
    EXPECT_EQ(CIconBitmapFile::Write(folder.Path(), Record("Memo", true, {0, 40, 0}), log),
              kIconRecordUnusable);
    EXPECT_EQ(log.m_lines,
              std::vector<std::string>{"Icon Memo refused: its bitmap cannot be read"});
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST(CIconBitmapFileTest, LoneSixteenBitMemberWritesNothingAndSucceeds) {
    CTempDir folder;
    CLogLines log;
    const auto family = PalmFamily({MemberSpec::Plain(32, 32, 16)});
    EXPECT_EQ(CIconBitmapFile::Write(folder.Path(), Record("Memo", true, family), log),
              kIconRecordDone);
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST(CIconBitmapFileTest, FileThatCannotBeWrittenIsAFailure) {
    CTempDir folder;
    const std::string missing = folder.File("missing");
    CLogLines log;
    EXPECT_EQ(CIconBitmapFile::Write(missing, Record("Memo", true, OneBitFamily()), log),
              kIconRecordUnusable);
    EXPECT_EQ(log.m_lines.back(), "Cannot write the icon file " + missing + "/Memo_L.bmp");
}

} // namespace
