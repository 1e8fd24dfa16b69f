#include "catalog/CFileCatalog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

#include "catalog/Archive.h"
#include "catalog/EntryFlags.h"
#include "catalog/PcId.h"
#include "palm/FourCharCode.h"
#include "tests/catalog/FilesDatFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace {

class CFileCatalogTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseFileCatalog();
        SetPcIdGeneratorForTesting({});
    }
    std::string FilesDat() const { return m_dir.File("files.dat"); }
    CFileCatalog* Open(const std::vector<FilesDatRecord>& records) {
        WriteBytes(FilesDat(), FilesDatBytes(records));
        return GetFileCatalog(m_dir.Path(), false);
    }
    std::vector<std::string> NamesInFolder(CFileCatalog& catalog, std::uint32_t folder) {
        std::vector<std::string> names;
        for (CFileEntry* e = catalog.FindFirstInFolder(folder); e != nullptr;
             e = catalog.FindNextInFolder(*e)) {
            names.push_back(e->m_strName);
        }
        return names;
    }
    CTempDir m_dir;
};

FilesDatRecord Named(const std::string& name, std::uint32_t folder = 0, std::uint32_t flags = 0) {
    FilesDatRecord r;
    r.name = name;
    r.folderId = folder;
    r.flags = flags;
    return r;
}

TEST_F(CFileCatalogTest, EmptyFileLoadsAndSavesAsTheHeaderOnly) {
    CFileCatalog* catalog = Open({});
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->GetFirst(), nullptr);
    ReleaseFileCatalog();
    EXPECT_EQ(ReadBytes(FilesDat()), FilesDatBytes({}));
    EXPECT_EQ(ReadBytes(FilesDat()).size(), 18u);
}

TEST_F(CFileCatalogTest, LoadingSortsGroupsByNameKeepingEqualNamesInFileOrder) {
    FilesDatRecord upper = Named("Memo", 7);
    upper.deviceId = 1;
    FilesDatRecord lower = Named("memo", 7);
    lower.deviceId = 2;
    CFileCatalog* catalog = Open({Named("zeta", 7), upper, Named("Alpha", 7), lower});
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(NamesInFolder(*catalog, 7),
              (std::vector<std::string>{"Alpha", "Memo", "memo", "zeta"}));
}

TEST_F(CFileCatalogTest, DeletedRecordsGoToTheDeleteListAndAreWrittenLast) {
    FilesDatRecord gone = Named("Gone", 5, OV_ENTRY_DELETED);
    CFileCatalog* catalog = Open({gone, Named("Kept", 5)});
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(NamesInFolder(*catalog, 5), std::vector<std::string>{"Kept"});
    ASSERT_EQ(catalog->DeleteListCount(), 1u);
    EXPECT_EQ(catalog->DeleteListAt(0)->m_strName, "Gone");
    EXPECT_EQ(catalog->DeleteListAt(1), nullptr);
    ReleaseFileCatalog();
    EXPECT_EQ(ReadBytes(FilesDat()), FilesDatBytes({Named("Kept", 5), gone}));
}

TEST_F(CFileCatalogTest, EveryFieldRoundTripsByteForByte) {
    FilesDatRecord r;
    r.deviceId = 0x01020304;
    r.storage = 2;
    r.entryId = 32767;
    r.folderId = 99;
    r.date = 0xB0000000;
    r.size = 123456;
    r.creator = "memo";
    r.type = "appl";
    r.attributes = 0x0102;
    r.aux = 0xDEADBEEF;
    r.aux16 = 0xBEEF;
    r.name = "Caf\xe9";
    r.path = "/PALM/Launcher/x.prc";
    r.flags = 0x0082;
    const auto bytes = FilesDatBytes({r});
    CFileCatalog* catalog = Open({r});
    ASSERT_NE(catalog, nullptr);
    const CFileEntry* e = catalog->GetFirst();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_dwCreator, PalmCode("memo"));
    EXPECT_EQ(e->m_dwType, 0x6170706Cu);
    EXPECT_EQ(e->m_strName, "Caf\xe9");
    ASSERT_TRUE(catalog->Save());
    EXPECT_EQ(ReadBytes(FilesDat()), bytes);
    // 'appl' is stored as 6C 70 70 61 at offset 18 + 26.
    EXPECT_EQ(bytes[18 + 26], 0x6C);
    EXPECT_EQ(bytes[18 + 29], 0x61);
}

TEST_F(CFileCatalogTest, DamagedFilesAreReportedAndNeverOverwritten) {
    auto good = FilesDatBytes({Named("One"), Named("Two")});
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {good.begin(), good.end() - 3},    // truncated record
        {good.begin(), good.begin() + 12}, // truncated header
        [&] {
            auto b = good;
            b[14] = 200;
            return b;
        }(), // count beyond the records
        [&] {
            auto b = good;
            b[18 + 38] = 0xFF;
            return b;
        }(), // name length escape, no data
    };
    for (const auto& bytes : damaged) {
        WriteBytes(FilesDat(), bytes);
        for (bool create : {false, true}) {
            try {
                GetFileCatalog(m_dir.Path(), create);
                ADD_FAILURE() << "a damaged file opened";
            } catch (const CArchiveException& error) {
                EXPECT_NE(std::string(error.what()).find("files.dat"), std::string::npos);
            }
            EXPECT_EQ(FileCatalog(), nullptr);
            ReleaseFileCatalog();
            EXPECT_EQ(ReadBytes(FilesDat()), bytes);
        }
    }
}

TEST_F(CFileCatalogTest, MissingFileOpensOnlyWithTheCreateFlag) {
    EXPECT_EQ(GetFileCatalog(m_dir.Path(), false), nullptr);
    EXPECT_FALSE(std::filesystem::exists(FilesDat()));
    CFileCatalog* catalog = GetFileCatalog(m_dir.Path(), true);
    ASSERT_NE(catalog, nullptr);
    // An open catalog is returned whatever folder is asked for.
    EXPECT_EQ(GetFileCatalog("/somewhere/else/", false), catalog);
    EXPECT_EQ(FileCatalog(), catalog);
    ReleaseFileCatalog();
    EXPECT_EQ(FileCatalog(), nullptr);
    EXPECT_EQ(ReadBytes(FilesDat()).size(), 18u);
}

TEST_F(CFileCatalogTest, OnlySavingOperationsReachTheDiskBeforeRelease) {
    CFileCatalog* catalog = Open({Named("A", 1), Named("B", 1), Named("C", 1)});
    ASSERT_NE(catalog, nullptr);
    const auto original = ReadBytes(FilesDat());
    CFileEntry* a = catalog->FindFirstInFolder(1);
    catalog->MarkDeleted(a);
    catalog->FindFirstInFolder(1)->SetStorageCard(1);
    EXPECT_EQ(ReadBytes(FilesDat()), original);

    CFileEntry* c = catalog->FindNextInFolder(*catalog->FindFirstInFolder(1));
    catalog->MoveToFolder(2, c);
    EXPECT_EQ(c->m_dwFolderId, 2u);
    EXPECT_EQ(c->m_dwFlags, OV_ENTRY_CHANGED);
    FilesDatRecord movedB = Named("B", 1, 0x0082);
    movedB.storage = 1;
    EXPECT_EQ(ReadBytes(FilesDat()),
              FilesDatBytes({movedB, Named("C", 2, 0x0002), Named("A", 1, 0x0004)}));
}

TEST_F(CFileCatalogTest, FailedSaveLeavesTheOldFile) {
    CFileCatalog* catalog = Open({Named("Old")});
    ASSERT_NE(catalog, nullptr);
    const auto original = ReadBytes(FilesDat());
    for (int i = 0; i < 200; ++i) {
        catalog->AddEntryCopy(*catalog->GetFirst());
    }
    bool saved = true;
    {
        const CFileSizeLimit full(1000); // the disk refuses the write part-way
        saved = catalog->Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(FilesDat()), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1)
        << "the temporary file is left behind";
}

TEST_F(CFileCatalogTest, SaveIntoAMissingFolderFails) {
    CFileCatalog catalog(m_dir.File("no/such/folder"));
    EXPECT_FALSE(catalog.Save());
}

TEST_F(CFileCatalogTest, InstalledEntriesGetFreshIdsAndTheirInstallState) {
    CFileCatalog* catalog = Open({});
    ASSERT_NE(catalog, nullptr);
    // The generator keeps giving 7: the second entry's id must be drawn again.
    std::vector<std::uint32_t> draws = {7, 7, 7, 12};
    std::size_t next = 0;
    SetPcIdGeneratorForTesting([&] { return draws[std::min(next++, draws.size() - 1)]; });
    CFileEntry* ram = catalog->AddInstalledEntry(0, 3, 0, 0, 0, 0, 0, 0, 0, "Same", "/pc/a");
    CFileEntry* card = catalog->AddInstalledEntry(1, 3, 0, 0, 0, 0, 0, 0, 0, "Same", "/pc/b");
    ASSERT_NE(ram, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ram->m_dwEntryId, 7u);
    EXPECT_EQ(card->m_dwEntryId, 12u);
    EXPECT_EQ(ram->m_dwFlags, 0x0021u);
    EXPECT_EQ(card->m_dwFlags, 0x0011u);
    EXPECT_EQ(NamesInFolder(*catalog, 3), (std::vector<std::string>{"Same", "Same"}));
    // Saved by the caller, once for a batch of installs.
    EXPECT_EQ(ReadBytes(FilesDat()).size(), 18u);
    ASSERT_TRUE(catalog->Save());
    EXPECT_EQ(ReadBytes(FilesDat()).size(), 18u + 2 * (42 + 5 + 6));
}

TEST_F(CFileCatalogTest, FindNextEndsEvenForEntriesWithTheSameIdAndName) {
    FilesDatRecord twin = Named("Twin", 4);
    twin.entryId = 9;
    CFileCatalog* catalog = Open({twin, twin, twin});
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(NamesInFolder(*catalog, 4).size(), 3u);
}

TEST_F(CFileCatalogTest, UnfileFolderRefilesIntoUnassigned) {
    CFileCatalog* catalog = Open({Named("b", 8), Named("a", 0), Named("c", 8, 0x0021)});
    ASSERT_NE(catalog, nullptr);
    catalog->UnfileFolder(8);
    EXPECT_EQ(catalog->FindFirstInFolder(8), nullptr);
    EXPECT_EQ(NamesInFolder(*catalog, 0), (std::vector<std::string>{"a", "b", "c"}));
    CFileEntry* b = catalog->FindNextInFolder(*catalog->FindFirstInFolder(0));
    EXPECT_EQ(b->m_dwFlags, OV_ENTRY_CHANGED);
    EXPECT_EQ(catalog->FindNextInFolder(*b)->m_dwFlags, 0x0021u); // pending install unchanged
}

// Files the entries named by entry id into the folder, one call each or all in one, and
// answers where every entry then stands: (folder, entry id, flags) in files.dat order.
std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>
PlacesAfterRefiling(bool batch, bool targetOutOfOrder) {
    CTempDir dir;
    CFileCatalog catalog(dir.Path());
    const char* names[] = {"b", "A", "c", "a", "B", "b", "a", "C"};
    for (std::uint32_t i = 0; i < 8; ++i) {
        CFileEntry entry;
        entry.m_strName = names[i];
        entry.m_dwEntryId = i + 1;
        entry.m_dwFolderId = i % 3;
        catalog.AppendEntryCopy(entry);
    }
    catalog.FinishAppending();
    if (targetOutOfOrder) {
        CFileEntry* renamed = catalog.EntriesInFolder(2).front();
        renamed->m_strName = "z";
        catalog.NoteRenamed(*renamed);
    }
    std::vector<CFileEntry*> chosen;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        if (entry->m_dwEntryId % 2 == 1 || entry->m_dwEntryId == 8) {
            chosen.insert(chosen.begin(), entry); // not in group order
        }
    }
    if (batch) {
        EXPECT_EQ(catalog.RefileAll(2, chosen), chosen.size());
    } else {
        for (CFileEntry* entry : chosen) {
            catalog.Refile(2, entry);
        }
    }
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> places;
    catalog.ForEachPlaced([&](CFileEntry& entry, const CFileCatalog::SEntryPlace&) {
        places.emplace_back(entry.m_dwFolderId, entry.m_dwEntryId, entry.m_dwFlags);
    });
    return places;
}

TEST_F(CFileCatalogTest, RefilingABatchLeavesWhatRefilingEachLeaves) {
    for (const bool outOfOrder : {false, true}) {
        EXPECT_EQ(PlacesAfterRefiling(true, outOfOrder), PlacesAfterRefiling(false, outOfOrder))
            << (outOfOrder ? "a target group out of name order" : "a target group in order");
    }
}

TEST_F(CFileCatalogTest, RemoveAndInsertKeepOwnership) {
    FilesDatRecord withDevice = Named("dev", 1);
    withDevice.deviceId = 42;
    CFileCatalog* catalog = Open({withDevice, Named("x", 1)});
    ASSERT_NE(catalog, nullptr);
    catalog->RemoveByDeviceId(42);
    EXPECT_EQ(NamesInFolder(*catalog, 1), std::vector<std::string>{"x"});
    std::unique_ptr<CFileEntry> x = catalog->RemoveFromFolder(catalog->FindFirstInFolder(1));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(catalog->FindFirstInFolder(1), nullptr);
    x->m_dwFolderId = 6;
    catalog->InsertIntoFolder(std::move(x));
    EXPECT_EQ(NamesInFolder(*catalog, 6), std::vector<std::string>{"x"});
    catalog->ClearAll();
    EXPECT_EQ(catalog->GetFirst(), nullptr);
    EXPECT_EQ(ReadBytes(FilesDat()).size(), 18u);
}

struct SameNameCase {
    const char* name;
    std::uint32_t type;
    int source;
    int target;
    bool expected;
};

TEST_F(CFileCatalogTest, IsFileInCatalogComparesTheNameOnTheTarget) {
    FilesDatRecord report = Named("report"); // RAM database
    FilesDatRecord notes = Named("Notes.prc");
    notes.storage = 1;
    notes.path = "/PALM/Launcher/NOTES.PRC";
    FilesDatRecord gone = Named("Gone", 0, OV_ENTRY_DELETED);
    CFileCatalog* catalog = Open({report, notes, gone});
    ASSERT_NE(catalog, nullptr);
    const SameNameCase cases[] = {
        {"C:\\docs\\Report.pdb", 0, -1, 0, true},
        {"/home/me/Report.pdb", 0, -1, 0, true},
        {"/home/me/Report.pdb", 0, -1, 1, false},
        {"Notes", PalmCode("appl"), 0, 1, true},
        {"Notes", PalmCode("DATA"), 0, 1, false}, // would be Notes.pdb
        {"Notes", PalmCode("appl"), 0, 2, false},
        {"Gone", 0, -1, 0, false}, // deleted entries do not count
    };
    for (const SameNameCase& c : cases) {
        EXPECT_EQ(catalog->IsFileInCatalog(c.name, c.type, c.source, c.target), c.expected)
            << c.name << " to " << c.target;
    }
}

} // namespace
