#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

#include "handheld/device/CCardStore.h"
#include "handheld/device/ScanLineCodec.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "palm/CPalmFileError.h"
#include "palm/FourCharCode.h"
#include "tests/handheld/DeviceFixture.h"
#include "tests/support/Umask.h"

namespace {

TEST(HandheldDeviceTest, SettingsRoundTripAndOpen) {
    CDeviceFixture fixture;
    CDeviceSettings settings = fixture.Device().Settings();
    settings.m_cards[1] = CCardSlot{CardKind::kHsFlash, 4096, "/mnt/elsewhere"};
    fixture.Device().ChangeSettings(settings);

    const CHandheldDevice opened = CHandheldDevice::Open(fixture.Device().Folder());
    EXPECT_EQ(opened.Settings().m_strUserName, "Ann Example");
    EXPECT_EQ(opened.Settings().m_dwUserId, 4242u);
    EXPECT_EQ(opened.Settings().m_dwRamKb, 16384u);
    EXPECT_EQ(opened.Settings().m_cards[0].m_wKind, CardKind::kSd);
    EXPECT_EQ(opened.Settings().m_cards[0].m_strPath, "card1");
    EXPECT_EQ(opened.Settings().m_cards[1].m_wKind, CardKind::kHsFlash);
    ASSERT_NE(opened.Card(2), nullptr);
    EXPECT_EQ(opened.Card(2)->RootFolder(), "/mnt/elsewhere"); // a slot may point anywhere
    EXPECT_EQ(opened.Card(3), nullptr);
}

// A slot emptied in code has no folder; given a kind again it takes the default one, both in
// the settings file (which must load again) and for the card store.
TEST(HandheldDeviceTest, CardGivenAKindAgainGetsItsDefaultFolder) {
    CDeviceFixture fixture;
    CHandheldDevice& device = fixture.Device();
    CDeviceSettings settings = device.Settings();
    settings.m_cards[0] = CCardSlot{};
    device.ChangeSettings(settings);
    settings.m_cards[0].m_wKind = CardKind::kMemoryStick;
    settings.m_cards[0].m_dwSizeKb = 4096;
    device.ChangeSettings(settings);

    ASSERT_NE(device.Card(1), nullptr);
    EXPECT_EQ(device.Card(1)->RootFolder(), device.Folder() + "/card1");
    const CHandheldDevice opened = CHandheldDevice::Open(device.Folder());
    EXPECT_EQ(opened.Settings().m_cards[0].m_wKind, CardKind::kMemoryStick);
    EXPECT_EQ(opened.Settings().m_cards[0].m_strPath, "card1");
    EXPECT_EQ(opened.Settings().m_cards[1].m_wKind, CardKind::kNone);

    // Saved straight from code, without its folder filled in.
    CDeviceSettings unfilled;
    unfilled.m_cards[1].m_wKind = CardKind::kSd;
    const std::string path = fixture.Dir().File("other.conf");
    unfilled.Save(path);
    EXPECT_EQ(CDeviceSettings::Load(path).m_cards[1].m_strPath, "card2");
}

TEST(HandheldDeviceTest, BadSettingsAreNamedWithTheLine) {
    // The offending line is quoted short and with its control bytes shown, so a huge line does
    // not flood the message and a NUL does not hide what follows it.
    const std::string huge(3 * 1024 * 1024, 'x');
    const struct {
        std::string content;
        std::string quoted;
    } cases[] = {
        {"user-name = A\ncard1-kind = 7\n",
         "device.conf: line 2 is not understood: card1-kind = 7"},
        {"card1-kind = 1" + std::string(1, '\0') + "junk\n",
         "line 1 is not understood: card1-kind = 1\\x00junk"},
        {"ram-kb = 1\x1B[2J\n", "is not understood: ram-kb = 1\\x1b[2J"},
        {"user-id = " + huge + "\n",
         "is not understood: user-id = " + std::string(70, 'x') + "..."},
    };
    for (const auto& bad : cases) {
        CTempDir dir;
        std::ofstream(dir.File(CDeviceSettings::kFileName), std::ios::binary) << bad.content;
        try {
            CHandheldDevice::Open(dir.Path());
            ADD_FAILURE() << bad.quoted;
        } catch (const CPalmFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(bad.quoted), std::string::npos) << message;
            EXPECT_LT(message.size(), 400u);
        }
    }
    CTempDir empty;
    EXPECT_THROW(CHandheldDevice::Open(empty.File("nothing")), CPalmFileError);
}

TEST(HandheldDeviceTest, NewDeviceHasTheStockDatabases) {
    CDeviceFixture fixture;
    const auto infos = fixture.Device().Ram().List();
    std::set<std::string> rom, hidden, apps;
    bool memos = false, document = false, spreadsheet = false;
    for (const CRamDatabaseInfo& info : infos) {
        if (info.m_wAttributes & PalmDbAttr::kReadOnly) {
            rom.insert(info.m_strName);
        }
        if (info.m_wAttributes & PalmDbAttr::kHidden) {
            hidden.insert(info.m_strName);
        }
        if (info.m_dwType == PalmCode("appl")) {
            apps.insert(info.m_strName);
        }
        memos |= info.m_dwType == PalmCode("DATA") && info.m_dwCreator == PalmCode("memo") &&
                 info.m_dwEntryCount > 0;
        document |= info.m_dwType == PalmCode("TEXt") && info.m_dwCreator == PalmCode("REAd");
        spreadsheet |= info.m_dwType == PalmCode("Dat2") && info.m_dwCreator == PalmCode("TsH2");
    }
    EXPECT_TRUE(rom.contains("Memo Pad") && rom.contains("System"));
    EXPECT_TRUE(apps.contains("Orvane") && !rom.contains("Orvane"));
    EXPECT_GE(hidden.size(), 2u);
    EXPECT_TRUE(memos && document && spreadsheet);

    const std::vector<CCardFile> cardFiles = fixture.Device().Card(1)->List();
    ASSERT_FALSE(cardFiles.empty());
    for (const CCardFile& file : cardFiles) {
        EXPECT_TRUE(file.m_strCardPath.starts_with("/PALM/Launcher/")) << file.m_strCardPath;
    }
}

// A database is found by the name in its header, also in a file its name would not give.
TEST(HandheldDeviceTest, DatabasesAreFoundByTheirHeaderName) {
    CDeviceFixture fixture;
    const CRamStore& ram = fixture.Device().Ram();
    CPalmDatabase db;
    db.m_strName = "Odd/Name";
    db.m_dwType = PalmCode("DATA");
    ram.Save(db);
    ASSERT_TRUE(ram.Find("Odd/Name"));
    std::filesystem::rename(ram.Find("Odd/Name")->m_strHostPath,
                            fixture.Device().Folder() + "/ram/renamed.pdb");
    const auto found = ram.Find("Odd/Name");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_strHostPath, fixture.Device().Folder() + "/ram/renamed.pdb");
    // A file named for one database but holding another is not taken for the first.
    db.m_strName = "Other";
    SavePalmDatabaseFile(
        fixture.Device().Folder() + "/ram/" + CRamStore::FileNameFor("Ghost", false), db);
    EXPECT_FALSE(ram.Find("Ghost"));
    EXPECT_TRUE(ram.Find("Other"));
}

// Walks a bitmap family's members: depth, and for compressed ones that the scan-line data
// decodes to exactly the rows.
TEST(HandheldDeviceTest, ApplicationIconsAreBitmapFamilies) {
    CDeviceFixture fixture;
    const CPalmDatabase app = *fixture.Device().Ram().Load("Orvane");
    for (std::uint16_t id : {1000, 1001}) {
        const CPalmResource* icon = app.FindResource(PalmCode("tAIB"), id);
        ASSERT_NE(icon, nullptr);
        const std::vector<std::uint8_t>& d = icon->m_data;
        std::vector<int> depths;
        bool compressed = false;
        for (std::size_t at = 0;;) {
            ASSERT_LE(at + 16, d.size());
            const std::size_t width = d[at] << 8 | d[at + 1], height = d[at + 2] << 8 | d[at + 3];
            const std::size_t rowBytes = d[at + 4] << 8 | d[at + 5];
            EXPECT_EQ(width, id == 1000 ? 32u : 15u);
            EXPECT_EQ(height, id == 1000 ? 22u : 9u);
            depths.push_back(d[at + 8]);
            if (d[at + 6] & 0x80) {
                compressed = true;
                const std::size_t size = d[at + 16] << 8 | d[at + 17];
                const auto data = std::span(d).subspan(at + 18, size - 2);
                EXPECT_EQ(ScanLineDecompress(data, rowBytes, height).size(), rowBytes * height);
            }
            const std::size_t next = d[at + 10] << 8 | d[at + 11];
            if (next == 0) {
                break;
            }
            at += next * 4;
        }
        EXPECT_EQ(depths, (std::vector<int>{1, 8}));
        EXPECT_TRUE(compressed);
    }
}

TEST(HandheldDeviceTest, ScanLineCodecRoundTrip) {
    const std::vector<std::uint8_t> rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                         1, 2, 0, 4, 5, 6, 7, 8, 9, 11};
    const auto packed = ScanLineCompress(rows, 10, 2);
    // Row 1: two flag bytes (8 + 2 bytes), all new; row 2: only bytes 2 and 9 change.
    EXPECT_EQ(packed.size(), 1 + 8 + 1 + 2 + 1 + 1 + 1 + 1u);
    EXPECT_EQ(ScanLineDecompress(packed, 10, 2), rows);
}

// As on a device a HotSync holds, which resolves the card's folder once.
TEST(HandheldDeviceTest, CardPathsStayInsideTheCard) {
    for (const bool held : {false, true}) {
        CDeviceFixture fixture;
        if (held) {
            fixture.Device().HoldForHotSync();
        }
        const CCardStore& card = *fixture.Device().Card(1);
        for (const char* bad : {"", "/", "PALM/x", "/../x", "/PALM/../../x", "/a//b", "/a/./b",
                                "/a\\b", "/a/", "/.ovrq-install.part"}) {
            EXPECT_FALSE(card.HostPath(bad).has_value()) << bad;
        }
        // A link inside the card that leads out is refused too, one that stays inside is not.
        std::filesystem::create_symlink(fixture.Dir().Path(), card.RootFolder() + "/out");
        std::filesystem::create_directories(card.RootFolder() + "/PALM/Launcher");
        std::filesystem::create_symlink(card.RootFolder() + "/PALM", card.RootFolder() + "/in");
        EXPECT_FALSE(card.HostPath("/out/device/device.conf").has_value()) << held;
        EXPECT_FALSE(card.HostPath("/out/missing/file").has_value()) << held;
        EXPECT_THROW(card.Write("/out/evil", {}), CPalmFileError);
        EXPECT_TRUE(card.HostPath("/in/Launcher/x.prc").has_value()) << held;
        EXPECT_TRUE(card.HostPath("/PALM/Launcher/New File.prc").has_value());
    }
}

// Card file names may be as long as the card's folder allows (255 bytes).
TEST(HandheldDeviceTest, CardFilesWithTheLongestNamesCanBeWritten) {
    CDeviceFixture fixture;
    const CCardStore& card = *fixture.Device().Card(1);
    for (const std::size_t length : {248u, 249u, 255u}) {
        const std::string cardPath = "/PALM/" + std::string(length, 'L');
        card.Write(cardPath, std::vector<std::uint8_t>{1, 2, 3});
        const std::optional<CCardFile> file = card.Find(cardPath);
        ASSERT_TRUE(file.has_value()) << length;
        EXPECT_EQ(file->m_qwSize, 3u);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item :
         std::filesystem::directory_iterator(card.RootFolder() + "/PALM")) {
        ++files;
    }
    EXPECT_EQ(files, 4u) << "Launcher/ and the three files; no temporary file is left";
}

// The device's files are made as cp makes files: what the umask leaves of 0666.
TEST(HandheldDeviceTest, DeviceFilesFollowTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
        const CUmask umask(mask);
        CDeviceFixture fixture;
        const CHandheldDevice& device = fixture.Device();
        device.Card(1)->Write("/PALM/new.txt", std::vector<std::uint8_t>{1});
        for (const std::string& path : {device.Folder() + "/" + CDeviceSettings::kFileName,
                                        device.Ram().Find("MemoDB")->m_strHostPath,
                                        device.Card(1)->Find("/PALM/new.txt")->m_strHostPath}) {
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << path;
        }
    }
}

TEST(HandheldDeviceTest, RamFileNamesCannotEscapeTheFolder) {
    EXPECT_EQ(CRamStore::FileNameFor("a/b", false), "a%2Fb.pdb");
    EXPECT_EQ(CRamStore::FileNameFor("..", true), "%2E..prc");
    EXPECT_EQ(CRamStore::FileNameFor("Memo Pad", true), "Memo Pad.prc");
}

} // namespace
