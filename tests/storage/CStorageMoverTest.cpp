#include "desktop/storage/CStorageMover.h"

#include <tuple>

#include "catalog/COVDeskConfigFields.h"
#include "catalog/EntryFlags.h"
#include "catalog/FreeSpace.h"
#include "catalog/NodeKind.h"
#include "tests/storage/StorageFixture.h"

namespace {

struct SMoveCase {
    const char* label;
    SEntrySpec entry;
    std::vector<SEntrySpec> others; // already in the catalog
    std::uint16_t target;
    std::vector<bool> answers; // to the questions, in turn
    std::vector<std::string> messages;
    std::uint16_t storage; // of the entry afterwards
    std::uint32_t flags;
    std::vector<std::string> installCalls;
    const char* nameAfter = nullptr; // a pending install's new name; null: unchanged
};

SEntrySpec Card(const std::string& name, std::uint16_t card, const std::string& path,
                const std::string& type = "DATA", std::uint32_t flags = 0) {
    SEntrySpec spec{name, card, type, path, flags};
    return spec;
}

SEntrySpec Ram(const std::string& name, const std::string& type = "DATA", std::uint32_t flags = 0) {
    return SEntrySpec{name, 0, type, "", flags};
}

SEntrySpec WithAttributes(SEntrySpec spec, std::uint16_t attributes) {
    spec.attributes = attributes;
    return spec;
}

SEntrySpec WithCreator(SEntrySpec spec, const std::string& creator) {
    spec.creator = creator;
    return spec;
}

// Cases print as their labels.
void PrintTo(const SMoveCase& test, std::ostream* out) {
    *out << test.label;
}

const SMoveCase kMoveCases[] = {
    // Into RAM.
    {"ram file stays", Ram("Memo Pad"), {}, 0, {}, {}, 0, 0, {}},
    {"text file refused by path",
     Card("Notes.txt", 1, "/PALM/Launcher/Notes.txt"),
     {},
     0,
     {},
     {"/PALM/Launcher/Notes.txt cannot be moved to Palm RAM since file type is not compatible "
      "with RAM"},
     1,
     0,
     {}},
    {"pdb moves", Card("Atlas.pdb", 1, "/PALM/Launcher/Atlas.pdb"), {}, 0, {}, {}, 0, 0x0042, {}},
    {"refiled card file moves",
     Card("Atlas.pdb", 2, "/PALM/Atlas.pdb", "DATA", 0x0002),
     {},
     0,
     {},
     {},
     0,
     0x0042,
     {}},
    {"converted install refused by path",
     Card("Book.pdb", 1, "/home/ann/Book.pdb", "DATA", 0x0201),
     {},
     0,
     {},
     {"/home/ann/Book.pdb was installed via a converter; file can't be moved until after "
      "HotSync"},
     1,
     0x0201,
     {}},
    {"same name in RAM, No",
     Card("Notes.pdb", 1, "/PALM/Launcher/Notes.pdb"),
     {Ram("notes")},
     0,
     {false},
     {"Notes.pdb exists on device. Overwrite?"},
     1,
     0,
     {}},
    {"same name in RAM, Yes",
     Card("Notes.pdb", 1, "/PALM/Launcher/Notes.pdb"),
     {Ram("Notes")},
     0,
     {true},
     {"Notes.pdb exists on device. Overwrite?"},
     0,
     0x0042,
     {}},
    {"pending card install joins the RAM queue under its RAM name",
     Card("Game.prc", 1, "/home/ann/Game.prc", "DATA", 0x0011),
     {},
     0,
     {},
     {},
     0,
     0x0021,
     {"retarget Game.prc from 1 to 0"},
     "Game"},
    {"pending card install from a folder with a dot in its name",
     Card("Folded.prc", 1, "/home/ann/v1.2/Folded.prc", "DATA", 0x0011),
     {},
     0,
     {},
     {},
     0,
     0x0021,
     {"retarget Folded.prc from 1 to 0"},
     "Folded"},
    {"pending card install whose file name another RAM install holds in the queue",
     Card("Twin.prc", 1, "/home/ann/b/Twin.prc", "DATA", 0x0011),
     {SEntrySpec{"Twin", 0, "DATA", "/home/ann/a/Twin.prc", 0x0021}},
     0,
     {},
     {"/home/ann/b/Twin.prc cannot be moved into RAM now: /home/ann/a/Twin.prc waits in the "
      "install queue under the same file name, and the queue holds one file of a name. Install "
      "it after the next HotSync, or rename it."},
     1,
     0x0011,
     {}},
    // Onto a card.
    {"card 1 file stays", Card("Atlas.pdb", 1, "/PALM/Atlas.pdb"), {}, 1, {}, {}, 1, 0, {}},
    {"converted install refused by name",
     Ram("Book", "DATA", 0x0201),
     {},
     1,
     {},
     {"Book was installed via a converter; file can't be moved until after HotSync"},
     0,
     0x0201,
     {}},
    {"memo refused",
     WithCreator(Ram("MemoDB"), "memo"),
     {},
     1,
     {},
     {"Sorry, memos can only exist in RAM and cannot be moved to an expansion card."},
     0,
     0,
     {}},
    {"ROM database refused",
     WithAttributes(Ram("Address", "appl"), 0x0002),
     {},
     2,
     {},
     {"Address is resides in ROM and/or is a System File. It cannot be moved to Card."},
     0,
     0,
     {}},
    {"library refused",
     Ram("Net Library", "libr"),
     {},
     1,
     {},
     {"Net Library is resides in ROM and/or is a System File. It cannot be moved to Card."},
     0,
     0,
     {}},
    {"RAM application moves", Ram("Puzzle", "appl"), {}, 1, {}, {}, 1, 0x0082, {}},
    {"RAM database named as its card file, No",
     Ram("Notes"),
     {Card("Notes.pdb", 1, "/PALM/Launcher/NOTES.PDB")},
     1,
     {false},
     {"Notes exists on device. Overwrite?"},
     0,
     0,
     {}},
    {"application named as a card file of card 2 only",
     Ram("Chess", "appl"),
     {Card("Chess.prc", 2, "/PALM/Chess.prc")},
     1,
     {},
     {},
     1,
     0x0082,
     {}},
    {"card to card compares the path's file name, Yes",
     Card("Atlas.pdb", 2, "/PALM/Launcher/Atlas.pdb"),
     {Card("Atlas copy", 1, "/PALM/Atlas.pdb")},
     1,
     {true},
     {"Atlas.pdb exists on device. Overwrite?"},
     1,
     0x0082,
     {}},
    {"pending RAM install leaves the RAM queue under its file name",
     SEntrySpec{"Game", 0, "DATA", "/home/ann/Game.prc", 0x0021},
     {},
     2,
     {},
     {},
     2,
     0x0011,
     {"retarget Game from 0 to 2"},
     "Game.prc"},
    {"pending RAM install whose file name a card cannot hold",
     SEntrySpec{"Odd", 0, "DATA", "/home/ann/Odd\\Game.prc", 0x0021},
     {},
     1,
     {},
     {"/home/ann/Odd\\Game.prc cannot be moved onto a card: its name holds the character \\, "
      "which a card's file names cannot hold. Rename the file and install it again."},
     0,
     0x0021,
     {}},
    {"entry sent this HotSync keeps its flags",
     Ram("Sent", "DATA", 0x1000),
     {},
     1,
     {},
     {},
     1,
     0x1000,
     {}},
};

class MoveRulesTest : public StorageFixture, public ::testing::WithParamInterface<SMoveCase> {};

TEST_P(MoveRulesTest, RuleAndOutcome) {
    const SMoveCase& test = GetParam();
    for (const SEntrySpec& other : test.others) {
        Add(other);
    }
    CFileEntry* entry = Add(test.entry);
    for (bool answer : test.answers) {
        m_messages->QueueAnswer(answer);
    }
    std::vector<std::tuple<std::uint32_t, bool, int>> adjusted;
    CStorageMover mover(m_catalog, m_installs, [&](std::uint32_t bytes, bool toRam, int card) {
        adjusted.emplace_back(bytes, toRam, card);
    });
    const SBatchResult batch =
        test.target == 0 ? mover.MoveToRam({entry}) : mover.MoveToCard({entry}, test.target);

    EXPECT_EQ(m_messages->Texts(), test.messages);
    EXPECT_EQ(m_messages->PendingAnswers(), 0u);
    EXPECT_EQ(entry->m_wStorage, test.storage);
    EXPECT_EQ(entry->m_dwFlags, test.flags);
    EXPECT_EQ(m_installs.m_calls, test.installCalls);
    const bool moved = test.storage == test.target && test.entry.storage != test.target;
    EXPECT_EQ(batch.nDone, moved ? 1 : 0);
    EXPECT_EQ(batch.NotDone(), test.messages.empty() || moved ? 0 : 1);
    const std::string nameAfter = test.nameAfter != nullptr ? test.nameAfter : test.entry.name;
    EXPECT_EQ(entry->m_strName, nameAfter);
    using CRenames = std::vector<std::pair<std::string, std::string>>;
    const CRenames renamed =
        test.nameAfter != nullptr ? CRenames{{test.entry.name, nameAfter}} : CRenames{};
    EXPECT_EQ(batch.renamed, renamed);
    if (moved) {
        // The batch is on the disk at once, and the free figures follow it.
        const auto saved = SavedEntry(nameAfter);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->m_wStorage, test.storage);
        EXPECT_EQ(saved->m_dwFlags, test.flags);
        const int card = test.target == 0 ? 0 : test.target;
        EXPECT_EQ(adjusted, (std::vector<std::tuple<std::uint32_t, bool, int>>{
                                {test.entry.size, test.target == 0, card}}));
    } else {
        // Nothing changed, so nothing is written.
        EXPECT_TRUE(Saved().empty());
        EXPECT_TRUE(adjusted.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRulesTest, ::testing::ValuesIn(kMoveCases), CLabelName());

class StorageMoverTest : public StorageFixture {};

TEST_F(StorageMoverTest, BatchTotalAdjustsTheFreeFiguresOnce) {
    std::vector<CFileEntry*> entries;
    for (std::uint32_t size : {1500u, 2000u, 500u}) {
        SEntrySpec spec = Ram("File " + std::to_string(size));
        spec.size = size;
        entries.push_back(Add(spec));
    }
    COVDeskConfigFields record;
    record.m_dwRamFree = 100;
    record.m_dwCard1Free = 50;
    int calls = 0;
    CStorageMover mover(m_catalog, m_installs, [&](std::uint32_t bytes, bool toRam, int card) {
        ++calls;
        AdjustFreeSpace(record, bytes, toRam, card);
    });
    const SBatchResult batch = mover.MoveToCard(entries, 1);
    EXPECT_EQ(batch.nDone, 3);
    EXPECT_EQ(batch.dwBytes, 4000u);
    EXPECT_EQ(calls, 1);
    // 4000 bytes are 3 KB: the card loses them, RAM gains them.
    EXPECT_EQ(record.m_dwCard1Free, 47u);
    EXPECT_EQ(record.m_dwRamFree, 103u);
}

TEST_F(StorageMoverTest, LaterFilesOfABatchSeeTheEarlierMoves) {
    // Two card 2 files of one name: once the first is on card 1, the second asks.
    CFileEntry* first = Add(Card("Atlas.pdb", 2, "/A/Atlas.pdb"));
    SEntrySpec second = Card("atlas.pdb", 2, "/B/atlas.pdb");
    second.folderId = 8;
    CFileEntry* other = Add(second);
    const SBatchResult batch =
        CStorageMover(m_catalog, m_installs, {}).MoveToCard({first, other}, 1);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{"atlas.pdb exists on device. Overwrite?"});
    EXPECT_EQ(batch.nDone, 1);
    EXPECT_EQ(batch.nDeclined, 1);
    EXPECT_EQ(other->m_wStorage, 2);
}

TEST_F(StorageMoverTest, AQueueNameFreedByAMoveCanBeTakenByTheNext) {
    CFileEntry* first = Add(SEntrySpec{"Twin", 0, "DATA", "/a/Twin.prc", 0x0021});
    CFileEntry* second = Add(Card("Twin.prc", 1, "/b/Twin.prc", "DATA", 0x0011));
    CStorageMover mover(m_catalog, m_installs, {});
    EXPECT_EQ(mover.MoveToRam({second}).nRefused, 1);
    EXPECT_EQ(mover.MoveToCard({first}, 2).nDone, 1);
    EXPECT_EQ(mover.MoveToRam({second}).nDone, 1);
    EXPECT_EQ(second->m_strName, "Twin");
    EXPECT_EQ(mover.MoveToRam({first}).nRefused, 1);
    EXPECT_EQ(m_messages->Texts().size(), 2u);
}

TEST_F(StorageMoverTest, FolderMoveToCardTakesTheSelectedNodesCategoryOnly) {
    Add(Ram("Report", "BDOC"));
    Add(Ram("Game", "appl"));
    Add(WithCreator(Ram("Memo"), "memo"));
    Add(WithAttributes(Ram("ROM Doc", "BDOC"), 0x0002));
    Add(Ram("Converted", "BDOC", 0x0201));
    Add(WithAttributes(Ram("Hidden Doc", "BDOC"), 0x0100));
    Add(Card("Moved already", 2, "/Doc.pdb", "BDOC"));
    SEntrySpec elsewhere = Ram("Elsewhere", "BDOC");
    elsewhere.folderId = 8;
    Add(elsewhere);
    // With "Documents" selected; the filter's folder id is set by the move.
    CListFilter filter;
    filter.m_nKind = kNodeDocuments;
    filter.m_nStorage = kStorageEverywhere;
    filter.m_dwFolderId = 99;
    const SBatchResult batch =
        CStorageMover(m_catalog, m_installs, {}).MoveFolderFiles(7, 2, filter);
    EXPECT_EQ(filter.m_dwFolderId, 7u);
    EXPECT_EQ(
        m_messages->Texts(),
        (std::vector<std::string>{
            "Converted was installed via a converter; file can't be moved until after "
            "HotSync",
            "ROM Doc is resides in ROM and/or is a System File. It cannot be moved to Card."}));
    EXPECT_EQ(batch.nDone, 1);
    EXPECT_EQ(SavedEntry("Report")->m_wStorage, 2);
    for (const char* stays : {"Game", "Memo", "Hidden Doc", "Elsewhere"}) {
        EXPECT_EQ(SavedEntry(stays)->m_wStorage, 0) << stays;
    }
}

TEST_F(StorageMoverTest, FolderMoveToRamNamesIncompatibleFilesBeforeTheFilterAndAsksNothing) {
    Add(Card("Notes.txt", 1, "/PALM/Notes.txt", ".txt"));
    Add(Card("Chess.prc", 1, "/PALM/Chess.prc", "appl"));
    Add(Card("Atlas.pdb", 1, "/PALM/Atlas.pdb"));
    Add(Ram("Chess", "appl")); // same name in RAM: no question in a folder move
    CListFilter filter;
    filter.m_nKind = kNodeApplications;
    const SBatchResult batch =
        CStorageMover(m_catalog, m_installs, {}).MoveFolderFiles(7, 0, filter);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{"/PALM/Notes.txt cannot be moved to Palm RAM since file "
                                       "type is not compatible with RAM"});
    EXPECT_EQ(batch.nDone, 1);
    EXPECT_EQ(SavedEntry("Chess.prc")->m_dwFlags, 0x0042u);
    EXPECT_EQ(SavedEntry("Atlas.pdb")->m_wStorage, 1);
}

} // namespace
