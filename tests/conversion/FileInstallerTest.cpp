// The install routes, the reinstall question, the file-type filter and the queue kept in step
// for pending installs.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "catalog/CFileCatalog.h"
#include "catalog/CardKind.h"
#include "desktop/install/InstallFileFilter.h"
#include "palm/FourCharCode.h"
#include "tests/conversion/InstallerFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using Setting = std::pair<std::string, std::variant<std::string, std::uint32_t>>;

// Stands for a slot without a card, so the case tables stay readable. With it in slot 1 and
// nothing else set, a file goes to RAM without a destination question.
constexpr std::uint16_t kNone = kCardKindNone;
// Expected both when RAM is picked for a file that is no Palm file and when an HS Flash card is
// picked for one. It is compared verbatim.
constexpr const char* kRamMessage = "This file type cannot be installed to Palm RAM!";

// The catalog entry a route should leave behind. Rows that name no creator expect 0, because the
// member initializer fills whatever the braces leave out.
struct SRecord {
    std::string name;
    std::uint16_t storage = 0;
    // In the table below, 0x0021 belongs to Palm files put into RAM directly, 0x0011 to files put
    // on a card directly, HS Flash included, and 0x0201 to whatever a converter made, for RAM or
    // for a card.
    std::uint32_t flags = 0;
    std::uint32_t creator = 0;
};

// One row of the route table: first the situation and the scripted answers, then from `result` on
// what must come of it. Rows are filled by position, so a field inserted in the middle shifts the
// meaning of the values after it. Append new fields at the end, with a default.
struct SRouteCase {
    std::string label;
    std::string file; // under the test's PC folder
    std::uint16_t card1Kind = kNone;
    // The converter "Cvt" with these settings; none registered without them.
    std::optional<std::vector<Setting>> converter;
    // Answers to the destination question, in the order the questions come: 0 is RAM, 1 is card 1,
    // and an empty optional is a cancelled dialog. Rows that expect no such question leave it
    // empty.
    std::deque<std::optional<int>> memories;
    std::deque<EFileInstallChoice> fileInstall;
    // Whether the user picks a converter when offered one. With false the choice ends without a
    // converter, and the file goes on to the destination question as if it had none.
    bool chooseConverter = false;
    // A result of 1 does not prove that something was installed: cancelling the question about an
    // uninstalled converter gives 1 with no record, while cancelling the destination of a plain
    // file gives 0.
    int result = 1;
    // The full log of questions in order, such as "file install", "choose txt", "memory
    // notes.txt". An extra or missing question fails the row even if the file ends up in the right
    // place.
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    // Empty means that the catalog must stay empty, not that the record goes unchecked.
    std::optional<SRecord> record;
    // File names in the install queue, without their folder. Converted files are expected to leave
    // it empty, even when they are bound for RAM.
    std::vector<std::string> queued;
};

const std::vector<Setting> kDocConverter = {
    {"Extensions", "doc,txt"}, {"Creators", "DcCv,DcCv"}, {"Types", "DcTp,DcTp"}};

// Takes the list by value, so the shared kDocConverter stays as it is. The setting is appended and
// replaces nothing; nest the calls to add two.
std::vector<Setting> With(std::vector<Setting> settings, const Setting& extra) {
    settings.push_back(extra);
    return settings;
}

// The names show which rule applies. A direct RAM install drops the extension of the last path
// part, so my.files/Game.prc gives "Game". A conversion for RAM cuts at the first dot:
// Report.final.doc gives "Report". Cards keep the extension, and a converter's own name loses its
// folders: ../../Rep.doc gives "Rep.doc". Cancelling the destination ends a plain install, but
// with a card converter it means converting for RAM.
const std::vector<SRouteCase> kRoutes = {
    {"PalmFileToRamWithoutACardIsQueuedUnasked",
     "Game.prc",
     kNone,
     {},
     {},
     {},
     false,
     1,
     {},
     {},
     SRecord{"Game", 0, 0x0021},
     {"Game.prc"}},
    {"PalmFileToRamChosen",
     "Game.prc",
     kCardKindSd,
     {},
     {0},
     {},
     false,
     1,
     {"memory Game.prc"},
     {},
     SRecord{"Game", 0, 0x0021},
     {"Game.prc"}},
    {"TextFileToRamIsRefused",
     "notes.txt",
     kCardKindSd,
     {},
     {0},
     {},
     false,
     0,
     {"memory notes.txt"},
     {kRamMessage},
     {},
     {}},
    {"TextFileWithoutCardGoesToRamAndIsRefused",
     "notes.txt",
     kNone,
     {},
     {},
     {},
     false,
     0,
     {},
     {kRamMessage},
     {},
     {}},
    {"TextFileToCardIsRecordedWithItsFullName",
     "notes.txt",
     kCardKindSd,
     {},
     {1},
     {},
     false,
     1,
     {"memory notes.txt"},
     {},
     SRecord{"notes.txt", 1, 0x0011},
     {}},
    {"DotInAFolderNameIsNoExtension",
     "my.files/Game.prc",
     kNone,
     {},
     {},
     {},
     false,
     1,
     {},
     {},
     SRecord{"Game", 0, 0x0021},
     {"Game.prc"}},
    {"CancelledDestinationInstallsNothing",
     "Game.prc",
     kCardKindSd,
     {},
     {std::nullopt},
     {},
     false,
     0,
     {"memory Game.prc"},
     {},
     {},
     {}},
    {"HsFlashCardTakesTheQueue",
     "Game.prc",
     kCardKindHsFlash,
     {},
     {1},
     {},
     false,
     1,
     {"memory Game.prc"},
     {},
     SRecord{"Game.prc", 1, 0x0011},
     {"Game.prc"}},
    {"HsFlashCardRefusesADocument",
     "Report.doc",
     kCardKindHsFlash,
     {},
     {1},
     {},
     false,
     0,
     {"memory Report.doc"},
     {kRamMessage},
     {},
     {}},
    {"ConvertedForRamNamedFromThePath",
     "Report.final.doc",
     kCardKindSd,
     kDocConverter,
     {},
     {},
     false,
     1,
     {},
     {},
     SRecord{"Report", 0, 0x0201, PalmCode("DcCv")},
     {}},
    {"ConverterNameKept",
     "Report.doc",
     kNone,
     With(kDocConverter, {"InstalledName", "Rep.pdb"}),
     {},
     {},
     false,
     1,
     {},
     {},
     SRecord{"Rep.pdb", 0, 0x0201, PalmCode("DcCv")},
     {}},
    {"CardConverterAsksForTheDestination",
     "Report.doc",
     kCardKindSd,
     With(kDocConverter, {"ExpInstall", 1u}),
     {1},
     {},
     false,
     1,
     {"memory Report.doc"},
     {},
     SRecord{"Report.doc", 1, 0x0201, PalmCode("DcCv")},
     {}},
    {"CardConverterCancelledConvertsForRam",
     "Report.doc",
     kCardKindSd,
     With(kDocConverter, {"ExpInstall", 1u}),
     {std::nullopt},
     {},
     false,
     1,
     {"memory Report.doc"},
     {},
     SRecord{"Report", 0, 0x0201, PalmCode("DcCv")},
     {}},
    {"CardConverterNameStaysInTheInstallFolder",
     "Report.doc",
     kCardKindSd,
     With(With(kDocConverter, {"ExpInstall", 1u}), {"InstalledName", "../../Rep.doc"}),
     {1},
     {},
     false,
     1,
     {"memory Report.doc"},
     {},
     SRecord{"Rep.doc", 1, 0x0201, PalmCode("DcCv")},
     {}},
    {"FailedConversionFallsBackToTheCardRoute",
     "notes.txt",
     kCardKindSd,
     With(kDocConverter, {"ConvertResult", 0u}),
     {1},
     {},
     false,
     1,
     {"memory notes.txt"},
     {},
     SRecord{"notes.txt", 1, 0x0011},
     {}},
    {"UninstalledConverterCancelled",
     "notes.txt",
     kCardKindSd,
     With(kDocConverter, {"Installed", 0u}),
     {},
     {EFileInstallChoice::Cancel},
     false,
     1,
     {"file install"},
     {},
     {},
     {}},
    {"UninstalledConverterDirectInstall",
     "notes.txt",
     kCardKindSd,
     With(kDocConverter, {"Installed", 0u}),
     {1},
     {EFileInstallChoice::DirectInstall},
     false,
     1,
     {"file install", "memory notes.txt"},
     {},
     SRecord{"notes.txt", 1, 0x0011},
     {}},
    {"UninstalledConverterNotChosenGoesDirect",
     "notes.txt",
     kCardKindSd,
     With(kDocConverter, {"Installed", 0u}),
     {1},
     {EFileInstallChoice::ProceedWithConverter},
     false,
     1,
     {"file install", "choose txt", "memory notes.txt"},
     {},
     SRecord{"notes.txt", 1, 0x0011},
     {}},
    {"ConverterInstalledThenConverts",
     "notes.txt",
     kCardKindSd,
     With(With(kDocConverter, {"Installed", 0u}), {"SpecialResult", 1u}),
     {},
     {EFileInstallChoice::ProceedWithConverter},
     true,
     1,
     {"file install", "choose txt"},
     {},
     SRecord{"notes", 0, 0x0201, PalmCode("DcCv")},
     {}},
};

// The fixture supplies the installer with its scripted dialogs, and the parameter interface
// supplies GetParam().
class InstallRouteTest : public CInstallerFixture,
                         public ::testing::WithParamInterface<SRouteCase> {};

// Sets up cards, converter and answers from the row, runs a single install, then checks every
// trace it leaves: return value, questions, messages, queue, catalog entry, link and the catalog
// on disk.
TEST_P(InstallRouteTest, RouteAndRecord) {
    const SRouteCase& test = GetParam();
    SetCards(test.card1Kind);
    if (test.converter) {
        AddPlugin("Cvt", *test.converter);
    }
    // The answers have to be in place before InstallFile, which asks its questions while it runs.
    m_dialogs.m_memories = test.memories;
    m_dialogs.m_fileInstall = test.fileInstall;
    m_dialogs.m_bChooseFirst = test.chooseConverter;
    const std::string path = PcFile(test.file);

    EXPECT_EQ(Installer().InstallFile(kFolder, path), test.result);

    EXPECT_EQ(m_dialogs.m_asked, test.asked);
    EXPECT_EQ(Messages(), test.messages);
    EXPECT_EQ(Queued(), test.queued);
    const std::vector<CFileEntry> entries = Entries();
    // An assertion and not an expectation, because front() below is undefined on an empty vector.
    // For rows without a record it proves that a refusal or cancellation left no entry.
    ASSERT_EQ(entries.size(), test.record ? 1u : 0u);
    if (test.record) {
        const CFileEntry& entry = entries.front();
        EXPECT_EQ(entry.m_strName, test.record->name);
        EXPECT_EQ(entry.m_wStorage, test.record->storage);
        EXPECT_EQ(entry.m_dwFlags, test.record->flags);
        EXPECT_EQ(entry.m_dwCreator, test.record->creator);
        EXPECT_EQ(entry.m_dwFolderId, kFolder);
        EXPECT_EQ(entry.m_strPath, path);
        std::string linked;
        // The link is filed under the entry's name, not the file's: Game.prc in RAM is looked up
        // as "Game" and leads back to the full PC path.
        EXPECT_TRUE(m_links->Lookup(entry.m_strName, linked));
        EXPECT_EQ(linked, path);
        // Saved at once, flags included.
        CFileCatalog saved(m_strDataFolder);
        // A second catalog object on the same folder sees what reached the disk, not what the
        // installer holds in memory, so a change that was made but not saved fails here.
        ASSERT_TRUE(saved.Load());
        ASSERT_NE(saved.GetFirst(), nullptr);
        EXPECT_EQ(saved.GetFirst()->m_dwFlags, test.record->flags);
    }
}

// The label becomes the last part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants the names unique, so a label can hold no spaces or dots.
INSTANTIATE_TEST_SUITE_P(Routes, InstallRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return info.param.label; });

class FileInstallerTest : public CInstallerFixture {};

// The result is -1, distinct from the 0 of a refusal or a cancelled dialog. A card is present on
// purpose: with a user, this file would bring up the destination question, so an empty log shows
// that the user is checked first.
TEST_F(FileInstallerTest, WithoutAUserNothingIsAskedOrDone) {
    SetCards(kCardKindSd);
    EXPECT_EQ(Installer("").InstallFile(kFolder, PcFile("Game.prc")), -1);
    EXPECT_TRUE(m_dialogs.m_asked.empty());
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Messages().empty());
}

// The folder is called Apps.prc so that its extension looks installable and the refusal has to
// come from what it is. Game.prc comes last to show that the earlier refusals do not stop the run;
// its success alone makes InstallEach return 1.
TEST_F(FileInstallerTest, FoldersAndUnreadableFilesAreRefusedByName) {
    const std::string folder = m_home.Path() + "/pc/Apps.prc";
    std::filesystem::create_directories(folder);
    const std::string missing = m_home.Path() + "/pc/Gone.prc";
    const std::string game = PcFile("Game.prc");

    EXPECT_EQ(Installer().InstallEach(kFolder, {folder, missing, game}), 1);

    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              folder + " is a folder and cannot be installed; only files can.",
                              missing + " cannot be installed: No such file or directory."}));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries().front().m_strName, "Game");
}

// The common end of both reinstall questions, the one for RAM and the one for a card. Whole
// messages are compared, so the wording must match the installer's to the letter.
const std::string kAfterQuestion =
    "\n\nIf you want to continue to install over this this file, click Yes. If you do, it may "
    "result in two references to the same file in Orvane.\n\nClick No to skip install.";

// A Palm file with a database header: the database name field padded to 32 bytes with NULs
// (unless `terminated` is false), then the rest of the 78-byte header.
std::string PalmFileNamed(const std::string& path, const std::string& databaseName,
                          bool terminated = true) {
    // No length check is made: the resize to 32 would cut a longer name and leave the field
    // without a NUL.
    std::vector<std::uint8_t> bytes(databaseName.begin(), databaseName.end());
    // This has to come before the resize to 80, which pads with zeros. For "MyDataU" it adds 25
    // bytes, either NULs or the letter X; with X the field holds no terminator at all.
    bytes.resize(32, terminated ? 0 : 'X');
    // Adds 48 zero bytes after the name field, which takes the file just past the 78 bytes of the
    // header.
    bytes.resize(80, 0);
    WriteBytes(path, bytes);
    return path;
}

// One header and the entry name that should follow from it, for a given card and destination.
struct SHeaderNameCase {
    std::string label;
    std::uint16_t card1Kind;
    // The answer to the destination question. Rows without a card are not asked, so their 0 goes
    // unused.
    int memory;
    std::string databaseName; // written into the file's header
    bool terminated;
    std::string entryName;
};

class HeaderNameTest : public CInstallerFixture,
                       public ::testing::WithParamInterface<SHeaderNameCase> {};

// The handheld knows a Palm file by the database name in its header, not by its file name: the
// entry of a file bound for RAM is named so, and the link goes with that name. A card keeps the
// file as it is, under its file name.
TEST_P(HeaderNameTest, PalmFileIsNamedAfterItsDatabase) {
    // The file name holds a space and a two-byte UTF-8 letter, and differs from the database
    // names, so the entry name shows which of the two was used.
    const SHeaderNameCase& test = GetParam();
    SetCards(test.card1Kind);
    m_dialogs.m_memories = {test.memory};
    const std::string path =
        PalmFileNamed(PcFile("My Data \xc3\xbc.pdb"), test.databaseName, test.terminated);

    EXPECT_EQ(Installer().InstallFile(kFolder, path), 1);

    const std::vector<CFileEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().m_strName, test.entryName);
    std::string linked;
    // The lookup uses the expected entry name, so an entry renamed after its database with a link
    // still under the file name would fail.
    EXPECT_TRUE(m_links->Lookup(test.entryName, linked));
    EXPECT_EQ(linked, path);
}

// A database name is taken whole, so "Data.2024" keeps its dot, where a name from the path would
// lose its extension. An HS Flash card gets the database name plus the file's extension: "MyDataU"
// and .pdb give "MyDataU.pdb". Without a usable name in the header, the path supplies it.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderNameTest,
    ::testing::Values(
        SHeaderNameCase{"Ram", kNone, 0, "MyDataU", true, "MyDataU"},
        SHeaderNameCase{"RamKeepsADotInTheName", kCardKindSd, 0, "Data.2024", true, "Data.2024"},
        SHeaderNameCase{"HsFlashCardNamedAsTheDatabaseFile", kCardKindHsFlash, 1, "MyDataU", true,
                        "MyDataU.pdb"},
        SHeaderNameCase{"CardKeepsTheFileName", kCardKindSd, 1, "MyDataU", true,
                        "My Data \xc3\xbc.pdb"},
        SHeaderNameCase{"EmptyNameFallsBackToThePath", kNone, 0, "", true, "My Data \xc3\xbc"},
        SHeaderNameCase{"UnterminatedNameFallsBackToThePath", kNone, 0, "MyDataU", false,
                        "My Data \xc3\xbc"}),
    [](const auto& info) { return info.param.label; });

// A header that cannot be read is no reason to refuse the file: the install still returns 1 and
// leaves an entry.
TEST_F(FileInstallerTest, AFileTooShortForAHeaderIsNamedFromItsPath) {
    SetCards(kNone);
    const std::string path = PcFile("My Data.pdb"); // four bytes
    EXPECT_EQ(Installer().InstallFile(kFolder, path), 1);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries().front().m_strName, "My Data");
}

// The reinstall question compares the name the entry would get: the database's.
TEST_F(FileInstallerTest, TheReinstallQuestionKnowsTheDatabaseName) {
    SetCards(kNone);
    // The existing entry is in lower case and the new name is not, so the question appears only if
    // case is ignored. The message then shows the new file's spelling.
    FileCatalog()->AddInstalledEntry(0, 0, 0, 0, 0, 0, 0, 0, 0, "mydatau", "/old/MyDataU.pdb");
    const std::string path = PalmFileNamed(PcFile("My Data.pdb"), "MyDataU");
    m_messages->QueueAnswer(false);

    // Answering No still returns 1; the unchanged entry count and the empty queue are what show
    // that the install was skipped.
    EXPECT_EQ(Installer().InstallFile(kFolder, path), 1);

    EXPECT_EQ(Messages(), std::vector<std::string>{"A file named MyDataU is already installed in "
                                                   "RAM" +
                                                   kAfterQuestion});
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(Queued().empty());
}

// What the install queue refused reaches the user with its reason, and nothing is recorded.
TEST_F(FileInstallerTest, AFileTheQueueRefusesIsToldWithTheReason) {
    SetCards(kNone);
    const std::string newline = PcFile("Ga\nme.prc");
    const std::string big = PcFile("Big.prc");
    // Written before the limit below takes hold, since 5000 bytes could not be written under it.
    WriteBytes(big, std::vector<std::uint8_t>(5000, 'B'));
    {
        // The limit lasts for this block alone, so the next install fails for its name and not for
        // lack of room.
        const CFileSizeLimit full(1000); // the queued copy cannot be written
        EXPECT_EQ(Installer().InstallFile(kFolder, big), 0);
    }
    EXPECT_EQ(Installer().InstallFile(kFolder, newline), 0);

    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // rest of the message holds the system's own words for the error, which the next check looks
    // for.
    EXPECT_EQ(shown[0].rfind(big + " cannot be installed: cannot write " + m_strUserFolder +
                                 "Install/Big.prc",
                             0),
              0u)
        << shown[0];
    EXPECT_NE(shown[0].find(std::strerror(EFBIG)), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1], newline + " cannot be installed: the install queue cannot keep a file "
                                  "whose name holds a control character.");
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Queued().empty());
}

// An entry that is already there and a new file whose name collides with it in the same place.
struct SReinstallCase {
    std::string label;
    // Spelled in a different case from the new file's name, so these rows also depend on a
    // comparison that ignores case.
    std::string existing; // name of the entry already there
    // Used twice: as the place of the existing entry and as the answer to the destination
    // question, so that both meet in the same memory.
    std::uint16_t storage;
    std::string file;
    std::string question;
};

class ReinstallTest : public CInstallerFixture,
                      public ::testing::WithParamInterface<std::tuple<SReinstallCase, bool>> {};

// Runs each collision with both answers. The return value is 1 either way, so the entry count and
// the queue tell Yes from No.
TEST_P(ReinstallTest, AskedAndAnswered) {
    const auto& [test, yes] = GetParam();
    SetCards(kCardKindSd);
    const std::string path = PcFile(test.file);
    // A file on the handheld since the last HotSync.
    FileCatalog()
        ->AddInstalledEntry(test.storage, 0, 0, 0, 0, 0, 0, 0, 0, test.existing,
                            m_home.Path() + "/old/" + test.file)
        ->m_dwFlags = 0;
    m_messages->QueueAnswer(yes);
    m_dialogs.m_memories = {test.storage};

    EXPECT_EQ(Installer().InstallFile(kFolder, path), 1);

    EXPECT_EQ(Messages(), std::vector<std::string>{test.question});
    // Yes adds a second entry beside the old one and does not replace it, as the question warns.
    EXPECT_EQ(Entries().size(), yes ? 2u : 1u);
    // A file bound for the SD card stays out of the queue even after Yes, so one of the four
    // combinations queues something.
    EXPECT_EQ(Queued().size(), yes && test.storage == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReinstallTest,
    ::testing::Combine(
        ::testing::Values(SReinstallCase{"Ram", "game", 0, "Game.prc",
                                         "A file named Game is already installed in RAM" +
                                             kAfterQuestion},
                          SReinstallCase{"Card", "Notes.TXT", 1, "notes.txt",
                                         "A file named notes.txt is already installed on Card1" +
                                             kAfterQuestion}),
        ::testing::Bool()),
    [](const auto& info) {
        // Joins the two halves of the tuple into RamNo, RamYes, CardNo and CardYes, which keeps
        // the four names unique.
        return std::get<0>(info.param).label + (std::get<1>(info.param) ? "Yes" : "No");
    });

// The install queue keeps one file of a name: a second pending install of that name (or the
// same file again) would share the first one's queued copy, so it is refused before anything is
// asked. A card install does not take the queue.
TEST_F(FileInstallerTest, AFileNameQueuedForRamIsNotQueuedAgain) {
    SetCards(kCardKindSd);
    // The subfolders give different paths that share one file name, and the queue goes by the file
    // name.
    const std::string first = PcFile("a/Twin.prc");
    // One answer for each of the four installs in order: RAM for the first file and the two
    // repeats, card 1 for the last. The refused repeats use up theirs too, because the refusal
    // depends on the destination.
    m_dialogs.m_memories = {0, 0, 0, 1};
    ASSERT_EQ(Installer().InstallFile(kFolder, first), 1);
    for (const std::string& again : {PcFile("b/Twin.prc"), first}) {
        EXPECT_EQ(Installer().InstallFile(kFolder, again), 0);
    }
    EXPECT_EQ(Installer().InstallFile(kFolder, PcFile("c/Twin.prc")), 1); // to card 1

    const std::string refusal = " cannot be installed into RAM now: " + first +
                                " waits in the install queue under the same file name, and the "
                                "queue holds one file of a name. Install it after the next "
                                "HotSync, or rename it.";
    // Nothing but the two refusals may appear. The entry "Twin" is already in RAM by then, so a
    // reinstall question put ahead of the refusal would show up here.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{PcFile("b/Twin.prc") + refusal, first + refusal}));
    EXPECT_EQ(Queued(), std::vector<std::string>{"Twin.prc"});
    const std::vector<CFileEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_strPath, first);
    EXPECT_EQ(entries[1].m_wStorage, 1);
}

TEST_F(FileInstallerTest, NamesACardCannotHoldAreRefusedWhenQueued) {
    SetCards(kCardKindSd);
    const std::string held = ", which a card's file names cannot hold";
    // These names are legal on a POSIX file system, so the files can be created on the PC side.
    // The message spells out a backslash or a colon, but describes control characters in words.
    const std::pair<std::string, std::string> cases[] = {
        {"back\\slash.txt", "its name holds the character \\" + held},
        {"line\nend.txt", "its name holds a control character" + held},
        {"bell\x07.txt", "its name holds a control character" + held},
        {"a:b.txt", "its name holds the character :" + held},
    };
    std::vector<std::string> expected;
    for (const auto& [name, fault] : cases) {
        const std::string path = PcFile(name);
        // Set anew for each file, as the destination is asked before the name is judged: the same
        // names could be fine for RAM or fail there for another reason.
        m_dialogs.m_memories = {1};
        EXPECT_EQ(Installer().InstallFile(kFolder, path), 0) << name;
        expected.push_back(path + " cannot be installed onto a card: " + fault +
                           ". Rename the file and install it again.");
    }
    EXPECT_EQ(Messages(), expected);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(FileInstallerTest, ThreeDroppedFilesAreAskedInTurnAndFiledTogether) {
    SetCards(kCardKindSd, kCardKindMemoryStick);
    // One answer per file in the order dropped: A.prc to RAM, b.txt to card 1, C.pdb to card 2.
    // C.pdb is a Palm file too, but on its way to a card it stays out of the queue.
    m_dialogs.m_memories = {0, 1, 2};
    const std::vector<std::string> paths = {PcFile("A.prc"), PcFile("b.txt"), PcFile("C.pdb")};

    EXPECT_EQ(Installer().InstallEach(kFolder, paths), 1);

    EXPECT_EQ(m_dialogs.m_asked,
              (std::vector<std::string>{"memory A.prc", "memory b.txt", "memory C.pdb"}));
    // The lines offered pair a caption with the number that serves as the answer and as the
    // entry's storage.
    EXPECT_EQ(m_dialogs.m_lines,
              (std::vector<SMemoryLine>{{"RAM", 0}, {"SD Card", 1}, {"Memory Stick", 2}}));
    const std::vector<CFileEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const CFileEntry& entry : entries) {
        EXPECT_EQ(entry.m_dwFolderId, kFolder) << entry.m_strName;
    }
    EXPECT_EQ(Queued(), std::vector<std::string>{"A.prc"});
}

// "Select Destination Memory" starts on the first line that can take the file: a card for a
// file that RAM refuses, RAM otherwise (and where no line can take it).
TEST_F(FileInstallerTest, TheDestinationStartsWhereTheFileCanGo) {
    struct SCase {
        std::string file;
        std::uint16_t card1Kind;
        std::uint16_t card2Kind;
        std::optional<std::vector<Setting>> converter;
        // 0 for RAM, 1 for card 1, 2 for card 2. With an HS Flash card in slot 1 and an SD card in
        // slot 2, notes.txt gives 2, because HS Flash refuses what RAM refuses.
        int preselected;
    };
    const SCase cases[] = {
        {"Game.prc", kCardKindSd, kNone, {}, 0},
        {"notes.txt", kCardKindSd, kNone, {}, 1},
        {"notes.txt", kCardKindSd, kCardKindMemoryStick, {}, 1},
        {"notes.txt", kCardKindHsFlash, kCardKindSd, {}, 2},
        {"notes.txt", kCardKindHsFlash, kNone, {}, 0},
        {"Game.prc", kCardKindHsFlash, kNone, {}, 0},
        // A converter makes a Palm file of it, which RAM takes.
        {"Report.doc", kCardKindSd, kNone, With(kDocConverter, {"ExpInstall", 1u}), 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.file + " " + std::to_string(test.card1Kind) + " " +
                     std::to_string(test.card2Kind));
        SetCards(test.card1Kind, test.card2Kind);
        if (test.converter) {
            // The loop does not remove the converter again, and it also handles txt. Keep a row
            // with a converter last, or it could change the result for the notes.txt rows.
            AddPlugin("Cvt", *test.converter);
        }
        // All rows share one fixture, and the comparison below expects exactly one value, so the
        // previous row's has to go.
        m_dialogs.m_preselected.clear();
        // Cancelling keeps the plain rows from installing anything, so Game.prc and notes.txt can
        // come up repeatedly without a reinstall question or a full queue slot.
        m_dialogs.m_memories = {std::nullopt};
        // The result is left unchecked because it differs: a cancelled plain file gives 0, while
        // the converter row goes on to convert for RAM.
        Installer().InstallFile(kFolder, PcFile(test.file));
        EXPECT_EQ(m_dialogs.m_preselected, std::vector<int>{test.preselected});
    }
}

TEST_F(FileInstallerTest, InstallFilesOffersTheEightFiltersAndInstallsThePicked) {
    m_dialogs.m_picked = std::vector<std::string>{PcFile("A.prc"), PcFile("B.pdb")};
    EXPECT_EQ(Installer().InstallFiles(kFolder), 1);
    EXPECT_EQ(m_dialogs.m_filters.size(), 8u);
    EXPECT_EQ(Entries().size(), 2u);

    // An empty optional stands for a file dialog closed without a choice, which gives 0.
    m_dialogs.m_picked.reset();
    EXPECT_EQ(Installer().InstallFiles(kFolder), 0);
}

struct SPatternCase {
    std::string label;
    std::vector<std::string> extensions; // one entry per converter, comma-separated
    // Each extension adds "*.", itself and "; ", so a pattern that is not empty ends in a
    // semicolon and a space. These are part of the expected text.
    std::string pattern;
};

// Builds on the conversion fixture, since the filters need a converter registry but no installer.
class PcFilesPatternTest : public CConversionFixture,
                           public ::testing::WithParamInterface<SPatternCase> {};

TEST_P(PcFilesPatternTest, BuiltFromTheInstalledConverters) {
    const SPatternCase& test = GetParam();
    for (std::size_t i = 0; i < test.extensions.size(); ++i) {
        AddPlugin("Cvt" + std::to_string(i), {{"Extensions", test.extensions[i]}});
    }
    // Present in every row, so pdf turning up in a pattern means that an uninstalled converter was
    // counted.
    AddPlugin("NotInstalled", {{"Extensions", "pdf"}, {"Installed", 0u}});
    // Created after the converters are added, so that it can find them all.
    CConverterRegistry registry;

    const std::vector<SFileTypeFilter> filters = InstallFileFilters(&registry);

    // Compared as a whole, order included. Without converters the third filter stays in the list
    // as "PC Files()" with an empty pattern.
    const std::vector<SFileTypeFilter> expected = {
        {"All files (*.*)", "*.*"},
        {"All Palm File Types(*.prc; *.pdb; *.pqa; *.pnc; *.scp)",
         "*.prc; *.pdb; *.pqa; *.pnc; *.scp"},
        {"PC Files(" + test.pattern + ")", test.pattern},
        {"Palm Applications(*.prc)", "*.prc"},
        {"Palm Databases(*.pdb)", "*.pdb"},
        {"Palm Query Application(*.pqa)", "*.pqa"},
        {"Palm Network Configuration Files(*.pnc)", "*.pnc"},
        {"Palm Network Script Files(*.scp)", "*.scp"},
    };
    EXPECT_EQ(filters, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Converters, PcFilesPatternTest,
    ::testing::Values(SPatternCase{"None", {}, ""},
                      // Only the converters before one are looked at: its own repeat stays.
                      SPatternCase{"One", {"doc,txt,doc"}, "*.doc; *.txt; *.doc; "},
                      // "do" is a substring of "*.doc; ", "txt" is there already.
                      SPatternCase{"Two", {"doc,txt", "txt,rtf,do"}, "*.doc; *.txt; *.rtf; "}),
    [](const auto& info) { return info.param.label; });

// A pending install in the install aide's queue (RAM, or an HS Flash card 1) leaves it when it
// is moved off that route or deleted; a card install never touches the queue.
struct SPendingCase {
    std::string label;
    std::uint16_t card1Kind;
    std::uint16_t from;
    std::optional<std::uint16_t> to; // none: deleted
    bool queuedBefore;
    bool queuedAfter;
};

// Each test makes a real pending install first and then moves or deletes it, so the queue starts
// in the state that InstallFile leaves.
class PendingInstallTest : public CInstallerFixture,
                           public ::testing::WithParamInterface<SPendingCase> {};

TEST_P(PendingInstallTest, QueueKeptInStep) {
    const SPendingCase& test = GetParam();
    // Slot 2 holds an SD card in every row, which gives HsFlashToCard2 somewhere to go.
    SetCards(test.card1Kind, kCardKindSd);
    const std::string path = PcFile("Game.prc");
    m_dialogs.m_memories = {test.from};
    CFileInstaller& installer = Installer();
    ASSERT_EQ(installer.InstallFile(kFolder, path), 1);
    // Stops here if the starting state is wrong; otherwise a row that expects an empty queue could
    // pass without anything having been withdrawn.
    ASSERT_EQ(Queued().size(), test.queuedBefore ? 1u : 0u);
    // A copy, so the installer gets the entry as it was before the move.
    const CFileEntry entry = Entries().front();

    if (test.to) {
        // Success is 0 here, unlike the 1 of InstallFile. Withdrawing gives 0 as well, even for
        // CardDeleted, where the queue held nothing.
        EXPECT_EQ(installer.RetargetPendingInstall(entry, *test.to), 0);
    } else {
        EXPECT_EQ(installer.WithdrawPendingInstall(entry), 0);
    }
    EXPECT_EQ(Queued().size(), test.queuedAfter ? 1u : 0u);
}

// What counts is whether the old and the new place use the queue. RAM to HS Flash keeps its one
// file because both do, CardToRam has to add one, and HsFlashToCard2 has to drop it.
INSTANTIATE_TEST_SUITE_P(
    Moves, PendingInstallTest,
    ::testing::Values(SPendingCase{"RamToCard", kCardKindSd, 0, 1, true, false},
                      SPendingCase{"CardToRam", kCardKindSd, 1, 0, false, true},
                      SPendingCase{"RamToHsFlashStaysQueued", kCardKindHsFlash, 0, 1, true, true},
                      SPendingCase{"HsFlashToCard2", kCardKindHsFlash, 1, 2, true, false},
                      SPendingCase{"CardDeleted", kCardKindSd, 1, std::nullopt, false, false},
                      SPendingCase{"RamDeleted", kCardKindSd, 0, std::nullopt, true, false},
                      SPendingCase{"HsFlashDeleted", kCardKindHsFlash, 1, std::nullopt, true,
                                   false}),
    [](const auto& info) { return info.param.label; });

} // namespace
