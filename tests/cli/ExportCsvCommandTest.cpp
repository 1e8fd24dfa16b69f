#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "catalog/EntryFlags.h"
#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/FifoReader.h"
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
    static std::string CsvHeader() {
        return "\"FileName\",\"Size\",\"Date\",\"Storage\",\"Creator\",\"Type\",\"Path\"\r\n";
    }
    CTempDir m_dir;
};

// Every name the catalog holds, hidden, filed or not, comes back through Python's CSV reader as
// the export writes it: unchanged, but for control bytes escaped and a leading quote before what
// a spreadsheet would run as a formula; the deleted entry is left out. A zero code (a card file
// such as Notes.txt) is an empty field: the file holds no NUL byte.
TEST_F(ExportCsvCommandTest, AnyCsvReaderGetsEveryNameBack) {
    FilesDatRecord notes = Entry("Notes.txt", 0);
    notes.creator = std::string(4, '\0');
    notes.type = std::string("txt\0", 4);
    WriteBytes(
        m_dir.File("files.dat"),
        FilesDatBytes({Entry("plain", 0), Entry("with,comma", 5), Entry("say \"hi\"", 5, 0, 0x0100),
                       Entry("caf\xc3\xa9", 0), Entry("two\nlines", 0), Entry("=1+1", 0), notes,
                       Entry("gone", 0, OV_ENTRY_DELETED)}));
    const std::string csv = m_dir.File("out.csv");
    const CommandResult result = Export(csv);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadText(csv).find('\0'), std::string::npos);
    const CommandResult read =
        RunCommand("/usr/bin/python3",
                   {"-c",
                    "import csv,sys\n"
                    "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                    "print('|'.join(r[0]+('/'+r[4]+'/'+r[5] if r[0]=='Notes.txt' else '') "
                    "for r in rows))",
                    csv});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // Folder group by folder group, each in name order.
    EXPECT_EQ(read.out, "FileName|'=1+1|caf\xc3\xa9|Notes.txt//txt|plain|two\\x0alines|say "
                        "\"hi\"|with,comma\n");
}

TEST_F(ExportCsvCommandTest, EmptyCatalogGivesTheHeaderOnly) {
    WriteBytes(m_dir.File("files.dat"), FilesDatBytes({}));
    const std::string csv = m_dir.File("out.csv");
    WriteBytes(csv, std::vector<std::uint8_t>(5000, 'x'));
    ASSERT_EQ(Export(csv).exitCode, 0);
    EXPECT_EQ(ReadText(csv), CsvHeader());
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

// The export reaches the file the name leads to and replaces nothing but a regular file: through
// a symlink its target gets the export and keeps its mode, and a FIFO is written through.
TEST_F(ExportCsvCommandTest, ExportGoesWhereTheNameLeads) {
    WriteBytes(m_dir.File("files.dat"), FilesDatBytes({Entry("plain", 0)}));
    const std::string header(CsvHeader());

    WriteBytes(m_dir.File("target.csv"), {'o', 'l', 'd'});
    ::chmod(m_dir.File("target.csv").c_str(), 0640);
    std::filesystem::create_symlink("target.csv", m_dir.File("link.csv"));
    ASSERT_EQ(Export(m_dir.File("link.csv")).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("link.csv")));
    EXPECT_EQ(ReadText(m_dir.File("target.csv")).substr(0, header.size()), header);
    EXPECT_EQ(std::filesystem::status(m_dir.File("target.csv")).permissions(),
              std::filesystem::perms(0640));

    CFifoReader fifo(m_dir.File("pipe.csv"));
    const CommandResult result = Export(m_dir.File("pipe.csv"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(fifo.Collected().substr(0, header.size()), header);
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir.File("pipe.csv")));
}

TEST_F(ExportCsvCommandTest, MissingCatalogIsAnError) {
    const CommandResult result = Export(m_dir.File("out.csv"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("files.dat"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.csv")));
}

} // namespace
