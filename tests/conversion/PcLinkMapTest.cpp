// pcmap.dat byte for byte, its damage and its crash-safe saves.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/conversion/CPcLinkMap.h"
#include "platform/messagebox/CMessageBoxService.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TempDir.h"

namespace {

// Message boxes go to a scripted backend, so the tests can count and read what the user would be
// told.
class PcLinkMapTest : public testing::Test {
protected:
    PcLinkMapTest() { CMessageBoxService::Instance().InstallBackend(m_messages); }
    // The service is a singleton that outlives the test, so the backend is taken out again.
    ~PcLinkMapTest() override { CMessageBoxService::Instance().InstallBackend(nullptr); }

    std::string MapFile() const { return m_dir.File("pcmap.dat"); }
    // Turns a failed lookup into "(none)", so that found and missing links can be compared in one
    // line.
    static std::string Path(const CPcLinkMap& map, const std::string& name) {
        std::string path;
        return map.Lookup(name, path) ? path : "(none)";
    }

    CTempDir m_dir;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
};

// The file holds a tag, the number 1, a count and then pairs of name and path. Of the four pairs
// here two are for "Notes", and the later path wins.
TEST_F(PcLinkMapTest, ReadsTheLayoutLaterDuplicatesWinAndNamesKeepTheirCase) {
    WriteBytes(MapFile(), CByteBuilder()
                              .Str("pcmap.dat")
                              .U32(1)
                              .U32(4)
                              .Str("Notes")
                              .Str("/pc/old.txt")
                              .Str("notes")
                              .Str("/pc/lower.txt")
                              .Str("Game")
                              .Str("/games/Game.prc")
                              .Str("Notes")
                              .Str("/pc/new.txt")
                              .Bytes());
    const CPcLinkMap map(m_dir.Path());
    EXPECT_EQ(Path(map, "Notes"), "/pc/new.txt");
    EXPECT_EQ(Path(map, "notes"), "/pc/lower.txt");
    EXPECT_EQ(Path(map, "Game"), "/games/Game.prc");
    EXPECT_EQ(Path(map, "GAME"), "(none)");
    // The count as written in the file, duplicates included, although only three links remain.
    EXPECT_EQ(map.HeaderCount(), 4u);
    EXPECT_TRUE(m_messages->Texts().empty());
}

TEST_F(PcLinkMapTest, EveryChangeIsWrittenAtOnceInTheLayout) {
    CPcLinkMap map(m_dir.Path());
    EXPECT_FALSE(std::filesystem::exists(MapFile())); // a missing file: an empty map, no save
    const std::string longPath = "/" + std::string(300, 'p');
    // Set before "Card" but expected after it in the file, since links are written in the order of
    // the map and not in the order they were made.
    map.SetLink("Game", "/games/Game.prc");
    map.SetLink("Card", longPath);
    // Map order; a path of 300 characters takes the 0xFF prefix with a 16-bit length.
    CByteBuilder expected;
    // 301 is the slash plus the 300 letters. The characters of the path follow the length directly
    // and are appended by hand below.
    expected.Str("pcmap.dat").U32(1).U32(2).Str("Card").U8(0xFF).U16(301);
    std::vector<std::uint8_t> bytes = expected.Bytes();
    bytes.insert(bytes.end(), longPath.begin(), longPath.end());
    const std::vector<std::uint8_t> tail =
        CByteBuilder().Str("Game").Str("/games/Game.prc").Bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadBytes(MapFile()), bytes);

    map.RemoveLink("Card");
    map.RemoveLink("Game");
    // Removing a name that has no link does no harm.
    map.RemoveLink("Never linked");
    // Removing the last link leaves a file with a count of 0; the file is not deleted.
    EXPECT_EQ(ReadBytes(MapFile()), CByteBuilder().Str("pcmap.dat").U32(1).U32(0).Bytes());
}

TEST_F(PcLinkMapTest, ADeferredRunOfChangesIsWrittenOnceAtItsEnd) {
    CPcLinkMap map(m_dir.Path());
    {
        // Needs a name: an unnamed temporary would end in the same statement, and the changes
        // after it would be saved one by one.
        const CPcLinkMap::CDeferredSave deferred(map);
        map.SetLink("A", "/a");
        map.SetLink("B", "/b");
        EXPECT_FALSE(std::filesystem::exists(MapFile()));
    }
    // Read by a second map, so both links must have reached the disk when the block ended.
    EXPECT_EQ(CPcLinkMap(m_dir.Path()).Links().size(), 2u);
}

TEST_F(PcLinkMapTest, ADamagedFileIsKeptAsideWithTheLinksBeforeTheDamage) {
    // The header announces three pairs, but the second breaks off: its path claims 40 characters
    // and none follow.
    const std::vector<std::uint8_t> damaged = CByteBuilder()
                                                  .Str("pcmap.dat")
                                                  .U32(1)
                                                  .U32(3)
                                                  .Str("Game")
                                                  .Str("/games/Game.prc")
                                                  .Str("Cut")
                                                  .U8(40)
                                                  .Bytes();
    WriteBytes(MapFile(), damaged);
    const CPcLinkMap map(m_dir.Path());
    EXPECT_EQ(Path(map, "Game"), "/games/Game.prc");
    EXPECT_EQ(Path(map, "Cut"), "(none)");
    // The copy holds the damaged bytes unchanged, so nothing that was in the file is lost.
    EXPECT_EQ(ReadBytes(MapFile() + ".damaged"), damaged);
    // Reading again gives the same links without a second message, so the first load must have
    // left a readable file in place of the damaged one.
    const CPcLinkMap reread(m_dir.Path());
    EXPECT_EQ(reread.Links(), map.Links());
    ASSERT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_NE(m_messages->Texts()[0].find("pcmap.dat.damaged"), std::string::npos);
}

TEST_F(PcLinkMapTest, AFailedSaveIsToldOnceAndKeepsTheOldFile) {
    CPcLinkMap map(m_dir.Path());
    // A folder in the file's place: the rename over it fails, also for root.
    std::filesystem::create_directory(MapFile());
    // Both changes try to save and fail, as does the explicit Save() below, yet the user gets a
    // single message.
    map.SetLink("A", "/a");
    map.SetLink("B", "/b");
    EXPECT_FALSE(map.Save());
    EXPECT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(MapFile()));
    // A failed save does not undo the change in memory.
    EXPECT_EQ(Path(map, "B"), "/b");
}

TEST_F(PcLinkMapTest, AKillDuringSavesLeavesTheOldOrTheNewFile) {
    // Both paths have the same length and differ in every letter after the folder, so a file mixed
    // from two saves would match neither.
    const std::string oldPath = "/pc/" + std::string(20000, 'o');
    const std::string newPath = "/pc/" + std::string(20000, 'n');
    // Saved at once, so a complete file exists before the first child starts.
    CPcLinkMap(m_dir.Path()).SetLink("Doc", oldPath);
    // The wait before the kill grows from 5 to 25 milliseconds over the five rounds, so the kill
    // falls at different points of a save.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CPcLinkMap map(m_dir.Path());
            // Never ends by itself, so the child cannot run on into the rest of the test; only the
            // kill stops it.
            for (int i = 0;; ++i) {
                map.SetLink("Doc", i % 2 == 0 ? newPath : oldPath);
            }
        }
        ::usleep(static_cast<useconds_t>(5000 + 5000 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const CPcLinkMap map(m_dir.Path());
        const std::string path = Path(map, "Doc");
        EXPECT_TRUE(path == oldPath || path == newPath) << "round " << round;
        // A half-written file would have been set aside under this name when the map was loaded.
        EXPECT_FALSE(std::filesystem::exists(MapFile() + ".damaged"));
    }
}

} // namespace
