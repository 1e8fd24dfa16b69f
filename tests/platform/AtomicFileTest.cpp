#include "platform/files/AtomicFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

#include "platform/files/CDeferredFlush.h"
#include "platform/ipc/CLockedFile.h"
#include "tests/support/FifoReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/Umask.h"

namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::size_t FilesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// A new file follows the umask as open() and cp do, private files stay private whatever the
// umask allows, and an existing file keeps the mode it has.
TEST(AtomicFileTest, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode) {
    const struct {
        mode_t umask;
        unsigned shared;
        unsigned owner;
    } cases[] = {{022, 0644, 0600},
                 {027, 0640, 0600},
                 {077, 0600, 0600},
                 {002, 0664, 0600},
                 {0, 0666, 0600}};
    for (const auto& c : cases) {
        CTempDir dir;
        const CUmask mask(c.umask);
        ReplaceFileAtomically(dir.File("shared"), "a", kSharedFileMode);
        ReplaceFileAtomically(dir.File("owner"), "a");
        EXPECT_EQ(ModeOf(dir.File("shared")), c.shared) << std::oct << c.umask;
        EXPECT_EQ(ModeOf(dir.File("owner")), c.owner) << std::oct << c.umask;

        ::chmod(dir.File("shared").c_str(), 0604);
        ReplaceFileAtomically(dir.File("shared"), "b", kSharedFileMode);
        EXPECT_EQ(ModeOf(dir.File("shared")), 0604u);
    }
}

// A file name of up to 255 bytes can be replaced: the temporary file's name stays within the
// limit too, in the same folder, and nothing is left behind.
TEST(AtomicFileTest, NamesUpToTheLongestCanBeReplaced) {
    for (const std::size_t length : {1u, 200u, 248u, 249u, 250u, 255u}) {
        CTempDir dir;
        const std::string path = dir.File(std::string(length, 'n'));
        ReplaceFileAtomically(path, "first");
        ReplaceFileAtomically(path, "second");
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes)) << length;
        EXPECT_EQ(bytes, "second");
        EXPECT_EQ(FilesIn(dir.Path()), 1u) << length;

        const std::string temporary = TemporaryPathFor(path, "AbC123");
        EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(dir.Path()));
        EXPECT_LE(fs::path(temporary).filename().string().size(), 255u) << length;
    }
}

// Only names of the temporary files a killed save leaves are removed: a user's own file (on a
// card, in a backup folder) never looks like one, whatever its extension.
TEST(AtomicFileTest, StaleTemporaryFilesAreTheOnlyOnesRemoved) {
    const struct {
        const char* name;
        bool temporary;
    } names[] = {
        {".files.dat.ovtmp.AbC123", true},
        {".registry.reg.ovtmp.x1Y2z3", true},
        {".ovtmp.Q1w2E3", true},
        {".Gen 0001.pdb.ovtmp.zzzzzz", true},
        {"files.dat", false},
        {"report.doc.backup", false},
        {"Gen 0001.pdb.Ul3mkf", false},
        {".files.dat.ovtmp.AbC12", false},
        {".files.dat.ovtmp.AbC1234", false},
        {".files.dat.ovtmp.Ab-123", false},
        {"files.dat.ovtmp.AbC123", false},
        {".files.dat.ovtmq.AbC123", false},
        {"..ovtmp.AbC123", false},
        {".ovtmp.AbC12", false},
    };
    CTempDir dir;
    for (const auto& file : names) {
        ReplaceFileAtomically(dir.File(file.name), "x");
    }
    ReplaceFileAtomically(dir.File(".folder.dat.ovtmp.AbC123"), "x");
    EXPECT_EQ(RemoveStaleTemporaryFilesOf(dir.File("files.dat")), 1u);
    EXPECT_FALSE(fs::exists(dir.File(".files.dat.ovtmp.AbC123")));
    EXPECT_TRUE(fs::exists(dir.File(".folder.dat.ovtmp.AbC123")));
    EXPECT_TRUE(fs::exists(dir.File(".registry.reg.ovtmp.x1Y2z3")));

    RemoveStaleTemporaryFiles(dir.Path());
    EXPECT_FALSE(fs::exists(dir.File(".folder.dat.ovtmp.AbC123")));
    for (const auto& file : names) {
        EXPECT_EQ(fs::exists(dir.File(file.name)), !file.temporary) << file.name;
    }
}

// The names the writer makes are the ones the clean-ups take, in the folders below too (a
// card's /PALM/Launcher/), without following a link out of the folder.
TEST(AtomicFileTest, TemporaryNamesOfTheWriterAreRemovedBelowAFolder) {
    CTempDir dir;
    CTempDir outside;
    const std::string nested = dir.File("PALM/Launcher");
    fs::create_directories(nested);
    const std::vector<std::string> temporary = {
        TemporaryPathFor(nested + "/Gen 0001.pdb", "Ul3mkf"),
        TemporaryPathFor(nested + "/" + std::string(250, 'n'), "AbC123"),
        TemporaryPathFor(dir.File("device.conf"), "x1Y2z3")};
    for (const std::string& path : temporary) {
        ReplaceFileAtomically(path, "half");
        EXPECT_TRUE(IsTemporaryFileName(fs::path(path).filename().string())) << path;
    }
    ReplaceFileAtomically(nested + "/Notes.txt", "mine");
    ReplaceFileAtomically(outside.File(".Kept.pdb.ovtmp.AbC123"), "not ours to clean");
    fs::create_directory_symlink(outside.Path(), dir.File("link"));

    EXPECT_EQ(RemoveStaleTemporaryFilesBelow(dir.Path()), temporary.size());
    for (const std::string& path : temporary) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(nested + "/Notes.txt"));
    EXPECT_TRUE(fs::exists(outside.File(".Kept.pdb.ovtmp.AbC123")));
}

// A writer of a locked file removes what a killed writer left, under the writers' lock.
TEST(AtomicFileTest, ALockedFileWriteRemovesWhatAKilledWriterLeft) {
    CTempDir dir;
    ReplaceFileAtomically(TemporaryPathFor(dir.File("registry.reg"), "AbC123"), "half");
    CLockedFile(dir.File("registry.reg")).Update([](std::string& text) {
        text = "new";
        return true;
    });
    EXPECT_FALSE(fs::exists(TemporaryPathFor(dir.File("registry.reg"), "AbC123")));
    EXPECT_EQ(FilesIn(dir.Path()), 2u) << "the file and its lock";
}

// A batch of files written with their flush put off is readable at once, and costs one flush of
// its file system, where each file replaced on its own costs two.
TEST(AtomicFileTest, ADeferredFlushFlushesTheBatchOnce) {
    CTempDir dir;
    std::uint64_t before = FileFlushesMade();
    ReplaceFileAtomically(dir.File("alone"), "a");
    EXPECT_EQ(FileFlushesMade() - before, 2u) << "the file and its folder";

    CDeferredFlush batch;
    before = FileFlushesMade();
    for (int i = 0; i < 20; ++i) {
        batch.ReplaceFile(dir.File("file" + std::to_string(i)), "b");
    }
    batch.Note(dir.File("alone"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir.File("file7"), bytes));
    EXPECT_EQ(bytes, "b");
    EXPECT_EQ(FileFlushesMade(), before);
    EXPECT_TRUE(batch.IsPending());
    batch.Flush();
    batch.Flush();
    EXPECT_EQ(FileFlushesMade() - before, 1u);
    EXPECT_FALSE(batch.IsPending());
    EXPECT_EQ(FilesIn(dir.Path()), 21u) << "no temporary file left";
}

// A replacement written aside leaves the file as it is, with the mode the file has, until it is
// renamed over it.
TEST(AtomicFileTest, AReplacementWrittenAsideTakesEffectWhenRenamed) {
    CTempDir dir;
    ReplaceFileAtomically(dir.File("Game.prc"), "old");
    ::chmod(dir.File("Game.prc").c_str(), 0640);
    const std::uint64_t before = FileFlushesMade();
    const std::string aside = WriteReplacementOf(dir.File("Game.prc"), "new", kSharedFileMode);
    EXPECT_EQ(FileFlushesMade(), before);
    EXPECT_TRUE(IsTemporaryFileName(fs::path(aside).filename().string()));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir.File("Game.prc"), bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(ModeOf(aside), 0640u);

    RenameOver(aside, dir.File("Game.prc"));
    ASSERT_TRUE(ReadWholeFile(dir.File("Game.prc"), bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// A character device that takes any write: as root a null device made in the folder, so that a
// write that replaced it could do no harm; otherwise /dev/null, which only root could replace.
std::string NullDeviceIn(const CTempDir& dir) {
    if (::geteuid() != 0) {
        return "/dev/null";
    }
    const std::string path = dir.File("null");
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : "";
}

std::string Content(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// A file the user names is reached as open() reaches it, and only a regular file is ever
// replaced: a symlink leads to its target (made when missing, its mode kept when not), while a
// FIFO and a character device are written through and stay what they are.
TEST(AtomicFileTest, SavedUserFilesAreReplacedOnlyWhenRegular) {
    CTempDir dir;
    fs::create_directory(dir.File("sub"));
    ReplaceFileAtomically(dir.File("sub/target"), "old", 0640);
    fs::create_symlink("sub/target", dir.File("link"));
    fs::create_symlink("link", dir.File("link to link"));
    SaveUserFile(dir.File("link to link"), "new", 0600);
    EXPECT_TRUE(fs::is_symlink(dir.File("link to link")));
    EXPECT_TRUE(fs::is_symlink(dir.File("link")));
    EXPECT_EQ(Content(dir.File("sub/target")), "new");
    EXPECT_EQ(ModeOf(dir.File("sub/target")), 0640u);
    EXPECT_EQ(FilesIn(dir.File("sub")), 1u) << "no temporary file left";

    fs::create_symlink(dir.File("sub/made"), dir.File("dangling"));
    SaveUserFile(dir.File("dangling"), "made", 0600);
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling")));
    EXPECT_EQ(Content(dir.File("sub/made")), "made");

    CFifoReader fifo(dir.File("fifo"));
    SaveUserFile(dir.File("fifo"), "through", 0600);
    EXPECT_EQ(fifo.Collected(), "through");
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));

    const std::string device = NullDeviceIn(dir);
    if (!device.empty()) {
        SaveUserFile(device, "nothing", 0600);
        EXPECT_TRUE(fs::is_character_file(device)) << device;
    }

    try {
        SaveUserFile(dir.File("sub"), "x", 0600);
        ADD_FAILURE() << "a folder was written";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(dir.File("sub")), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(dir.File("sub")));
}

} // namespace
