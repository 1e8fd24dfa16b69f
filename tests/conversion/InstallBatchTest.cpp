// What a batch of installs (a drop, the files of one command) costs and leaves behind: the
// catalog walked once, the queue's copies flushed together and files.dat saved once, and after
// a kill no copy in the queue without its entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CardKind.h"
#include "platform/files/AtomicFile.h"
#include "platform/hotsync/InstallAide.h"
#include "tests/conversion/InstallerFixture.h"
#include "tests/support/LinearWork.h"

namespace {

namespace fs = std::filesystem;

class InstallBatchTest : public CInstallerFixture {
protected:
    std::vector<std::string> PalmFiles(int count) const {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(PcFile("Batch" + std::to_string(i) + ".prc"));
        }
        return paths;
    }

    // The entries files.dat holds, by name; none without the file.
    std::set<std::string> SavedNames() const {
        CFileCatalog saved(m_strDataFolder);
        std::set<std::string> names;
        saved.Load();
        for (CFileEntry* entry = saved.GetFirst(); entry != nullptr; entry = saved.GetNext()) {
            names.insert(entry->m_strName);
        }
        return names;
    }

    std::string QueueFolder() const { return m_strUserFolder + kInstallQueueFolderName + "/"; }
};

// Answers RAM for every file, and ends the process as a kill would at the file given.
class CKilledAtFile : public CScriptedInstallDialogs {
public:
    explicit CKilledAtFile(int file) : m_nKilledAt(file) {}
    std::optional<int> SelectMemory(const std::vector<SMemoryLine>&, const std::string&,
                                    int) override {
        if (++m_nAsked == m_nKilledAt) {
            ::_exit(0);
        }
        return 0;
    }

private:
    int m_nKilledAt;
    int m_nAsked = 0;
};

TEST_F(InstallBatchTest, ADroppedBatchIsFlushedAndSavedTogether) {
    const std::vector<std::string> paths = PalmFiles(250);
    CFileInstaller& installer = Installer();
    const std::uint64_t before = FileFlushesMade();

    EXPECT_EQ(installer.InstallEach(kFolder, paths), 1);

    // The copies, files.dat (file and folder), the copies' places and pcmap.dat (file and
    // folder). Four per file before.
    EXPECT_LE(FileFlushesMade() - before, 6u);
    EXPECT_EQ(Queued().size(), 250u);
    EXPECT_EQ(SavedNames().size(), 250u);
}

TEST_F(InstallBatchTest, ABatchKilledHalfWayQueuesNothingWithoutItsEntry) {
    SetCards(kCardKindSd); // so that every file is asked about
    const std::vector<std::string> paths = PalmFiles(250);
    const pid_t child = ::fork();
    if (child == 0) {
        CKilledAtFile dialogs(150);
        CFileInstaller(m_strDataFolder, kUser, dialogs, nullptr, nullptr)
            .InstallEach(kFolder, paths);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::set<std::string> saved = SavedNames();
    std::size_t queued = 0;
    for (const std::string& name : Queued()) {
        if (!IsTemporaryFileName(name)) {
            ++queued;
            EXPECT_TRUE(saved.contains(fs::path(name).stem().string())) << name;
        }
    }
    EXPECT_EQ(queued, saved.size());
}

// The reinstall question of each file of a batch is answered from one walk of the catalog.
TEST_F(InstallBatchTest, InstallsOfABatchWalkTheCatalogOnce) {
    ExpectLinearWork(
        [&](std::size_t entries) {
            FileCatalog()->SetLoaded(false);
            ReleaseFileCatalog();
            fs::remove(m_strDataFolder + "files.dat");
            CFileCatalog* catalog = GetFileCatalog(m_strDataFolder, true);
            CFileEntry held;
            for (std::size_t i = 0; i < entries; ++i) {
                held.m_strName = "Held" + std::to_string(i);
                catalog->AppendEntryCopy(held);
            }
            catalog->FinishAppending();
            CFileInstaller& installer = Installer();
            const std::vector<std::string> paths = PalmFiles(static_cast<int>(entries / 100));
            const std::uint64_t before = catalog->EntriesWalked();
            installer.InstallEach(kFolder, paths);
            EXPECT_EQ(catalog->FiledCount(), entries + entries / 100);
            return catalog->EntriesWalked() - before;
        },
        "entries walked");
}

// A kill between the save of files.dat and the copies taking their places leaves saved entries
// whose copies wait under temporary names: the next installer puts them in place. A copy whose
// entry was never saved stays out of the queue.
TEST_F(InstallBatchTest, TheNextInstallerPutsInPlaceTheCopiesOfSavedEntries) {
    const std::string game = PcFile("Game.prc");
    FileCatalog()->AddInstalledEntry(0, kFolder, 0, 0, 0, 0, 0, 0, 0, "Game", game);
    fs::create_directories(QueueFolder());
    WriteBytes(QueueFolder() + ".Game.prc.ovtmp.AbC123", {'G'});
    WriteBytes(QueueFolder() + ".Other.prc.ovtmp.XyZ789", {'O'});

    Installer();

    EXPECT_EQ(Queued(), (std::vector<std::string>{".Other.prc.ovtmp.XyZ789", "Game.prc"}));
    EXPECT_EQ(ReadBytes(QueueFolder() + "Game.prc"), std::vector<std::uint8_t>{'G'});
}

} // namespace
