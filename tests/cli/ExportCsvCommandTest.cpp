#include <filesystem>
#include <gtest/gtest.h>

#include "catalog/EntryFlags.h"
#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

class ExportCsvCommandTest : public ::testing::Test {
protected:
    static FilesDatRecord Entry(const std::string& name, std::uint32_t folder,
                                std::uint32_t flags = 0, std::uint16_t attributes = 0) {
        FilesDatRecord r;
        r.name = name;
        r.folderId = folder;
        r.flags = flags;
        r.attributes = attributes;
        return r;
    }
    CommandResult Export(const std::string& file) {
        return RunCommand(ORVANE_ORVANE_PATH, {"export-csv", "--data", m_dir.Path(), file});
    }
    std::string ReadText(const std::string& path) {
        const auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
    CTempDir m_dir;
};

// Every name the catalog holds, hidden, filed or not, comes back unchanged through Python's CSV
// reader; the deleted entry is left out.
TEST_F(ExportCsvCommandTest, AnyCsvReaderGetsEveryNameBack) {
    WriteBytes(m_dir.File("files.dat"),
               FilesDatBytes({Entry("plain", 0), Entry("with,comma", 5),
                              Entry("say \"hi\"", 5, 0, 0x0100), Entry("caf\xc3\xa9", 0),
                              Entry("two\nlines", 0), Entry("gone", 0, OV_ENTRY_DELETED)}));
    const std::string csv = m_dir.File("out.csv");
    const CommandResult result = Export(csv);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const CommandResult read =
        RunCommand("/usr/bin/python3",
                   {"-c",
                    "import csv,sys\n"
                    "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                    "print('|'.join(r[0] for r in rows))",
                    csv});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // Folder group by folder group, each in name order.
    EXPECT_EQ(read.out, "FileName|caf\xc3\xa9|plain|two\nlines|say \"hi\"|with,comma\n");
}

TEST_F(ExportCsvCommandTest, EmptyCatalogGivesTheHeaderOnly) {
    WriteBytes(m_dir.File("files.dat"), FilesDatBytes({}));
    const std::string csv = m_dir.File("out.csv");
    WriteBytes(csv, std::vector<std::uint8_t>(5000, 'x'));
    ASSERT_EQ(Export(csv).exitCode, 0);
    EXPECT_EQ(ReadText(csv),
              "\"FileName\",\"Size\",\"Date\",\"Storage\",\"Creator\",\"Type\",\"Path\"\r\n");
}

TEST_F(ExportCsvCommandTest, FailedExportLeavesTheOldFileAndSaysWhy) {
    WriteBytes(m_dir.File("files.dat"), FilesDatBytes({Entry("plain", 0), Entry("other", 0)}));
    const std::string csv = m_dir.File("out.csv");
    WriteBytes(csv, {'o', 'l', 'd'});
    CommandResult result;
    {
        // The export is longer than the limit: the disk is full part-way.
        const CFileSizeLimit limit(100);
        result = Export(csv);
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(csv), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(csv), "old");
}

TEST_F(ExportCsvCommandTest, MissingCatalogIsAnError) {
    const CommandResult result = Export(m_dir.File("out.csv"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("files.dat"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.csv")));
}

} // namespace
