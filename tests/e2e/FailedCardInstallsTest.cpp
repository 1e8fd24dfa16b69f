// Card installs that cannot reach the card: the PC file is no longer a file that can be read,
// or the handheld refuses it. The HotSync neither hangs nor loses the install: it completes with
// errors naming the file, the entry stays queued, and once the user has put things right the
// next HotSync installs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "catalog/EntryFlags.h"
#include "handheld/device/CHandheldDevice.h"
#include "tests/e2e/HotSyncFixture.h"

namespace fs = std::filesystem;

namespace {

// One way for a queued card install to fail. The test calls breakIt before the first HotSync and
// mendIt before the second, so mendIt has to undo whatever breakIt did to the PC file or the
// device.
struct FailedCase {
    // Doubles as the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* label;
    // Breaks the queued install of the PC file; the second puts it right again.
    std::function<void(const std::string& pcFile, const std::string& device)> breakIt;
    std::function<void(const std::string& pcFile, const std::string& device)> mendIt;
};

// GoogleTest finds this through the argument's namespace and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FailedCase& failed, std::ostream* out) {
    *out << failed.label;
}

const std::vector<std::uint8_t> kContent = {'h', 'e', 'l', 'l', 'o'};

void Restore(const std::string& pcFile, const std::string&) {
    // Whatever stands at the path has to go first: writing straight away would go through a
    // symlink to its target, wait on a FIFO or fail on a folder. A link is removed without
    // touching its target, and a path that is already missing is no error.
    fs::remove_all(pcFile);
    WriteBytes(pcFile, kContent);
}

// Takes the card out of slot 1 (the device keeps its files), or puts it back in.
void SetCard1Inserted(const std::string& device, bool inserted) {
    const std::string settings = device + "/device.conf";
    std::vector<std::uint8_t> bytes = ReadBytes(settings);
    std::string text(bytes.begin(), bytes.end());
    const std::string in = "card1-kind = 1\n";
    const std::string out = "card1-kind = none\n";
    // Looks for the state that is to be replaced: with inserted false it finds "card1-kind = 1"
    // and writes "card1-kind = none". Asking for the state the card is already in therefore fails
    // the assertion. The newline in both strings keeps the match to the whole value.
    const std::size_t at = text.find(inserted ? out : in);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, (inserted ? out : in).size(), inserted ? in : out);
    WriteBytes(settings, {text.begin(), text.end()});
}

class FailedCardInstallsTest : public HotSyncFixture,
                               public ::testing::WithParamInterface<FailedCase> {};

TEST_P(FailedCardInstallsTest, TheHotSyncNamesTheFileAndKeepsTheInstallQueued) {
    SyncOk();
    const std::string pcFile = m_home.Path() + "/a.txt";
    WriteBytes(pcFile, kContent);
    // The entry goes straight into the catalog with the path of the PC file, so no install command
    // runs here.
    ChangeCatalog([&](CFileCatalog& catalog) {
        ASSERT_NE(catalog.AddInstalledEntry(1, 0, 0, 0, 0, 0, 0, 0, 0, "a.txt", pcFile), nullptr);
    });
    // Breaking comes after queuing, so it is the HotSync that meets the bad file or the missing
    // card.
    GetParam().breakIt(pcFile, Device());

    const CommandResult failed = Sync();
    EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
    EXPECT_NE(failed.out.find("Orvane: completed with errors"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("HotSync completed with errors"), std::string::npos) << failed.out;
    // The expected text stops at the colon because the reason after it differs from case to case.
    EXPECT_NE(failed.out.find("  Orvane: " + pcFile + " was not installed on card 1: "),
              std::string::npos)
        << failed.out;
    const std::string log = HotSyncLog();
    EXPECT_NE(log.find("Error Orvane: " + pcFile + " was not installed on card 1: "),
              std::string::npos)
        << log;
    ASSERT_TRUE(InCatalog("a.txt", 1)) << "the install stays queued";
    // Compared whole, not bit by bit: the failed HotSync must neither clear a flag nor add one.
    EXPECT_EQ(CatalogEntry("a.txt", 1).m_dwFlags, OV_ENTRY_NEW | OV_ENTRY_TO_CARD);
    EXPECT_EQ(ListedFile("a.txt", "card1"), nullptr);

    GetParam().mendIt(pcFile, Device());
    SyncOk();
    const nlohmann::json installed = ListedFile("a.txt", "card1");
    ASSERT_NE(installed, nullptr) << Listing();
    // The path comes from the listing, since the handheld decides where on the card the file
    // lands; comparing the bytes shows that the mended content arrived.
    EXPECT_EQ(ReadBytes(Device() + "/card1" + installed["path"].get<std::string>()), kContent);
    EXPECT_EQ(CatalogEntry("a.txt", 1).m_dwFlags, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedCardInstallsTest,
    ::testing::Values(
        FailedCase{"BecameAFifo",
                   [](const std::string& pcFile, const std::string&) {
                       // Opening a FIFO for reading normally blocks until a writer appears, and
                       // none ever does here, so this case would hang a HotSync that simply opened
                       // the path.
                       fs::remove(pcFile);
                       ASSERT_EQ(::mkfifo(pcFile.c_str(), 0600), 0);
                   },
                   Restore},
        FailedCase{"WasDeleted",
                   [](const std::string& pcFile, const std::string&) { fs::remove(pcFile); },
                   Restore},
        FailedCase{"BecameAFolder",
                   [](const std::string& pcFile, const std::string&) {
                       fs::remove(pcFile);
                       fs::create_directory(pcFile);
                   },
                   Restore},
        FailedCase{"WasReplacedByDevZero",
                   [](const std::string& pcFile, const std::string&) {
                       // Reads from /dev/zero never reach an end, so a copy that runs until end of
                       // file would not finish.
                       fs::remove(pcFile);
                       fs::create_symlink("/dev/zero", pcFile);
                   },
                   Restore},
        FailedCase{"DoesNotFitOnTheCard",
                   [](const std::string& pcFile, const std::string& device) {
                       // The size is taken from the card's free space at that moment and exceeded
                       // by one byte: with 1000 bytes free the file gets 1001.
                       const std::uint64_t free =
                           CHandheldDevice::Open(device).Card(1)->FreeBytes();
                       WriteBytes(pcFile, std::vector<std::uint8_t>(free + 1, 'x'));
                   },
                   Restore},
        FailedCase{
            "CardWasRemoved",
            [](const std::string&, const std::string& device) { SetCard1Inserted(device, false); },
            [](const std::string&, const std::string& device) { SetCard1Inserted(device, true); }}),
    [](const ::testing::TestParamInfo<FailedCase>& info) { return info.param.label; });

} // namespace
