#include "desktop/storage/CEntryDeleter.h"

#include "catalog/EntryFlags.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/LinearWork.h"
#include "tests/support/TempDir.h"

namespace {

struct SDeleteCase {
    const char* label;
    SEntrySpec entry;
    EDeleteChoice choice;
    std::vector<std::string> messages;
    // Afterwards; none when the entry is gone from files.dat.
    std::optional<std::uint32_t> flags;
    std::uint32_t folderId;
    bool inDeleteList;
    std::vector<std::string> installCalls;
};

SEntrySpec Entry(const std::string& name, std::uint32_t flags, std::uint16_t attributes = 0,
                 std::uint32_t folderId = 7) {
    SEntrySpec spec{name, 0, "DATA", "/home/ann/" + name + ".pdb", flags};
    spec.attributes = attributes;
    spec.folderId = folderId;
    return spec;
}

// Cases print as their labels.
void PrintTo(const SDeleteCase& test, std::ostream* out) {
    *out << test.label;
}

const SDeleteCase kDeleteCases[] = {
    {"shortcut unfiles",
     Entry("Puzzle", 0),
     EDeleteChoice::DeleteShortcut,
     {},
     0x0002,
     0,
     false,
     {}},
    {"shortcut of an unfiled entry marks it changed",
     Entry("Loose", 0, 0, 0),
     EDeleteChoice::DeleteShortcut,
     {},
     0x0002,
     0,
     false,
     {}},
    {"shortcut keeps a queued move",
     Entry("Moving", 0x0082),
     EDeleteChoice::DeleteShortcut,
     {},
     0x0082,
     0,
     false,
     {}},
    {"shortcut of a ROM database",
     Entry("Address", 0, 0x0002),
     EDeleteChoice::DeleteShortcut,
     {},
     0x0002,
     0,
     false,
     {}},
    {"file is queued for deletion",
     Entry("Puzzle", 0),
     EDeleteChoice::DeleteFile,
     {},
     0x0004,
     7,
     true,
     {}},
    {"queued move becomes a deletion",
     Entry("Moving", 0x0042),
     EDeleteChoice::DeleteFile,
     {},
     0x0004,
     7,
     true,
     {}},
    {"converted install refused by path",
     Entry("Book", 0x0201),
     EDeleteChoice::DeleteFile,
     {"/home/ann/Book.pdb was installed via a converter; file can't be deleted until after "
      "HotSync"},
     0x0201,
     7,
     false,
     {}},
    {"pending RAM install withdrawn and dropped",
     Entry("Game", 0x0021),
     EDeleteChoice::DeleteFile,
     {},
     std::nullopt,
     0,
     false,
     {"withdraw Game"}},
    // The queue decides whether a card install is queued (an HS Flash card's is).
    {"pending card install dropped",
     Entry("Notes", 0x0011),
     EDeleteChoice::DeleteFile,
     {},
     std::nullopt,
     0,
     false,
     {"withdraw Notes"}},
    {"ROM database refused",
     Entry("Address", 0, 0x0002),
     EDeleteChoice::DeleteFile,
     {"Address is resides in ROM and/or is a System File. It cannot be deleted."},
     0,
     7,
     false,
     {}},
};

class DeleteRulesTest : public StorageFixture, public ::testing::WithParamInterface<SDeleteCase> {};

TEST_P(DeleteRulesTest, RuleAndOutcome) {
    const SDeleteCase& test = GetParam();
    Add(Entry("Bystander", 0));
    CFileEntry* entry = Add(test.entry);
    const SBatchResult batch = CEntryDeleter(m_catalog, m_installs).Delete({entry}, test.choice);

    EXPECT_EQ(m_messages->Texts(), test.messages);
    EXPECT_EQ(m_installs.m_calls, test.installCalls);
    EXPECT_EQ(batch.nRefused, test.messages.empty() ? 0 : 1);
    const std::vector<CFileEntry> saved = Saved();
    if (batch.nDone == 0) {
        EXPECT_TRUE(saved.empty()) << "nothing to write";
        EXPECT_EQ(entry->m_dwFlags, *test.flags);
        return;
    }
    const auto written = SavedEntry(test.entry.name);
    ASSERT_EQ(written.has_value(), test.flags.has_value());
    EXPECT_EQ(m_catalog.DeleteListCount(), test.inDeleteList ? 1u : 0u);
    if (written) {
        EXPECT_EQ(written->m_dwFlags, *test.flags);
        EXPECT_EQ(written->m_dwFolderId, test.folderId);
    }
    // Deleted entries leave their folder: only the bystander is filed in folder 7 then.
    const std::size_t filedIn7 = m_catalog.EntriesInFolder(7).size();
    EXPECT_EQ(filedIn7, test.flags && test.folderId == 7 && !test.inDeleteList ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteRulesTest, ::testing::ValuesIn(kDeleteCases), CLabelName());

class EntryDeleterTest : public StorageFixture {};

TEST_F(EntryDeleterTest, RefusalsDoNotStopTheBatch) {
    CFileEntry* rom = Add(Entry("Address", 0, 0x0002));
    CFileEntry* puzzle = Add(Entry("Puzzle", 0));
    const SBatchResult batch =
        CEntryDeleter(m_catalog, m_installs).Delete({rom, puzzle}, EDeleteChoice::DeleteFile);
    EXPECT_EQ(batch.nRefused, 1);
    EXPECT_EQ(batch.nDone, 1);
    EXPECT_EQ(SavedEntry("Puzzle")->m_dwFlags, OV_ENTRY_DELETED);
}

TEST_F(EntryDeleterTest, ABatchKeepsItsOrderInTheDeleteList) {
    CFileEntry* zebra = Add(Entry("Zebra", 0));
    CFileEntry* apple = Add(Entry("Apple", 0, 0, 3));
    CFileEntry* mango = Add(Entry("Mango", 0));
    CEntryDeleter(m_catalog, m_installs).Delete({zebra, apple, mango}, EDeleteChoice::DeleteFile);
    ASSERT_EQ(m_catalog.DeleteListCount(), 3u);
    EXPECT_EQ(m_catalog.DeleteListAt(0)->m_strName, "Zebra");
    EXPECT_EQ(m_catalog.DeleteListAt(1)->m_strName, "Apple");
    EXPECT_EQ(m_catalog.DeleteListAt(2)->m_strName, "Mango");
}

// Deleting every file of a folder of n, as Select All and Delete do, or unfiling them all.
std::uint64_t VisitsToDeleteAll(std::size_t n, EDeleteChoice choice) {
    CTempDir dir;
    CFileCatalog catalog(dir.Path());
    SCatalogWork work;
    catalog.CountWork(&work);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        CFileEntry entry;
        entry.m_strName = "file" + std::to_string(i);
        entry.m_dwDeviceId = static_cast<std::uint32_t>(i + 1);
        entry.m_dwFolderId = i % 2 == 0 ? 7 : 0;
        catalog.AppendEntryCopy(entry);
    }
    catalog.FinishAppending();
    CRecordingInstalls installs;
    const SBatchResult batch =
        CEntryDeleter(catalog, installs).Delete(catalog.EntriesInFolder(7), choice);
    EXPECT_EQ(batch.nDone, static_cast<int>(n));
    return work.takeVisits + work.insertMoves + work.insertComparisons;
}

TEST(EntryDeleterWorkTest, DeletingAWholeFolderGrowsLinearly) {
    for (const EDeleteChoice choice : {EDeleteChoice::DeleteFile, EDeleteChoice::DeleteShortcut}) {
        ExpectLinearWork([&](std::size_t n) { return VisitsToDeleteAll(n, choice); },
                         "entries looked at or moved");
    }
}

} // namespace
