/*
 * Runs the hotsync program as a user would and reads back what it leaves in two places under the
 * test's home folder: the user's data folder and the folder of the simulated handheld.
 * Construction adds the user and then makes the handheld, so a test can start with a HotSync at
 * once. A local route needs one command, while a network route runs the handheld's side and the
 * desktop's side at the same time. The reading methods keep nothing between calls: each loads the
 * files or lists the device again, so a result taken before a HotSync does not show what that
 * HotSync changed.
 */
#include "tests/e2e/HotSyncFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <utility>

#include "handheld/device/CDeviceSettings.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/CSocketStream.h"
#include "palm/FourCharCode.h"
#include "tests/e2e/HandheldForm.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/CrLfLines.h"

namespace {

// ovhsc.dat: version 2, then folderPalmWins, filePalmWins and showSupportDialogs, each 32-bit
// little-endian.
std::vector<std::uint8_t> OvhscDat(std::initializer_list<std::uint32_t> fields) {
    // The caller passes the version as the first field: {2, 1, 0, 0} becomes 16 bytes, starting 02
    // 00 00 00 01 00 00 00.
    CByteBuilder bytes;
    for (const std::uint32_t field : fields) {
        bytes.U32(field);
    }
    return bytes.Bytes();
}

} // namespace

HotSyncFixture::HotSyncFixture(EHotSyncRoute route) : m_route(route) {
    ::setenv("ORVANE_NONINTERACTIVE", "1", 1);
    // The user comes first because the device is created for that user by name. The checks are
    // EXPECT since ASSERT returns from its function with a value, which a constructor cannot do.
    EXPECT_EQ(HotSync({"user", "add", kUser, "--id", "4242"}).exitCode, 0);
    const CommandResult made = MakeDevice({"--card1", "sd:8192", "--sample-folders"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
}

CommandResult HotSyncFixture::HotSync(const std::vector<std::string>& args) const {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

CommandResult HotSyncFixture::MakeDevice(const std::vector<std::string>& options) const {
    std::vector<std::string> args = {"device", "create", Device(), "--user", kUser};
    args.insert(args.end(), options.begin(), options.end());
    const CommandResult made = HotSync(args);
    // Either the route or the build of the test program can ask for a stock handheld. A failed
    // creation skips this and goes back to the caller, who checks the exit code.
    if (made.exitCode == 0 && (IsStock(m_route) || TheHandheldForm() == EHandheldForm::kStock)) {
        // The same handheld, its content and folders included, but answering as one without
        // the application does: every route's files can be compared.
        const std::string conf = Device() + "/" + CDeviceSettings::kFileName;
        // Loading, changing one field and saving keeps the settings that creation wrote.
        CDeviceSettings settings = CDeviceSettings::Load(conf);
        settings.m_bStock = true;
        settings.Save(conf);
    }
    return made;
}

CommandResult HotSyncFixture::Sync(const std::vector<std::string>& extra) const {
    if (IsNetwork(m_route)) {
        return NetworkSync(extra);
    }
    std::vector<std::string> args = {"sync", "--user", kUser, "--device", Device()};
    args.insert(args.end(), extra.begin(), extra.end());
    return HotSync(args);
}

// The handheld calls from the background, as a person pressing its HotSync button before or
// after the desktop listens; both sides are given up on after a while so that a test of a
// HotSync that never connects fails rather than hangs.
CommandResult HotSyncFixture::NetworkSync(const std::vector<std::string>& extra) const {
    using namespace std::chrono_literals;
    // A port no one listens on now (the tests run in parallel, so never the NetSync port).
    const std::string port = std::to_string(CListeningSocket("127.0.0.1", 0).Port());
    std::vector<std::string> form;
    // The same flag goes to both commands below, as the two sides have to speak the same form of
    // connection.
    if (m_route == EHotSyncRoute::SerialOverTcpStock) {
        form.emplace_back("--serial-over-tcp");
    }
    std::vector<std::string> connect = {"device", "connect", Device(), "127.0.0.1:" + port,
                                        "--wait", "20"};
    connect.insert(connect.end(), form.begin(), form.end());
    // launch::async starts the handheld's side now. A deferred call would run only at get(), after
    // the desktop had stopped listening. The lambda refers to connect, which outlives the future.
    auto handheld = std::async(std::launch::async,
                               [&] { return RunCommand(ORVANE_HOTSYNC_PATH, connect, 120s); });
    // The socket that found the port was a temporary, gone when its statement ended, which leaves
    // the port for this command to listen on.
    std::vector<std::string> args = {"sync",   "--user", kUser,    "--net",
                                     "--port", port,     "--wait", "20"};
    args.insert(args.end(), form.begin(), form.end());
    args.insert(args.end(), extra.begin(), extra.end());
    const CommandResult sync = RunCommand(ORVANE_HOTSYNC_PATH, args, 120s);
    const CommandResult served = handheld.get();
    // When the desktop's side fails, the handheld's may fail with it, so its exit code counts only
    // after a success; tests that expect a failure judge the returned result.
    if (sync.exitCode == 0) {
        EXPECT_EQ(served.exitCode, 0) << "the handheld's side: " << served.out << served.err;
    }
    return sync;
}

// A failed ASSERT here leaves only this method, and the calling test goes on with its next line.
void HotSyncFixture::SyncOk(const std::vector<std::string>& extra) const {
    const CommandResult sync = Sync(extra);
    ASSERT_EQ(sync.exitCode, 0) << sync.out << sync.err;
    // The exit code alone does not show that the Orvane conduit ran, so its own result line is
    // required too.
    ASSERT_NE(sync.out.find("Orvane: OK"), std::string::npos) << sync.out;
}

std::string HotSyncFixture::DataFolder() const {
    return m_home.Path() + "/.local/share/hotsync/" + kUser + "/Orvane/";
}

std::vector<std::string> HotSyncFixture::SyncLogLines() const {
    return ReadCrLfLines(DataFile("OVSyncLog.txt"));
}

bool HotSyncFixture::SyncLogHas(const std::string& line) const {
    const std::vector<std::string> lines = SyncLogLines();
    // The whole line has to match; part of a line is not found.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string HotSyncFixture::HotSyncLog() const {
    return HotSync({"log", "--user", kUser}).out;
}

nlohmann::json HotSyncFixture::Listing() const {
    const CommandResult ls = HotSync({"device", "ls", Device(), "--json"});
    EXPECT_EQ(ls.exitCode, 0) << ls.err;
    // Output that is not JSON makes parse() throw, which ends the test as a failure.
    return nlohmann::json::parse(ls.out);
}

nlohmann::json HotSyncFixture::ListedFile(const std::string& name,
                                          const std::string& storage) const {
    const nlohmann::json listing = Listing();
    for (const nlohmann::json& file : listing["files"]) {
        // The name is the one the listing shows, which can differ by storage: "Puzzle Scores" in
        // RAM is "Puzzle Scores.pdb" once on the card.
        if (file["name"] == name && file["storage"] == storage) {
            return file;
        }
    }
    // This becomes a JSON null, so callers can compare the result with nullptr.
    return nullptr;
}

std::uint32_t HotSyncFixture::HandheldFolderId(const std::string& name) const {
    const nlohmann::json listing = Listing();
    for (const nlohmann::json& folder : listing["folders"]) {
        if (folder["name"] == name) {
            return folder["id"].get<std::uint32_t>();
        }
    }
    // 0 means that no folder has this name.
    return 0;
}

std::vector<CFileEntry> HotSyncFixture::Catalog() const {
    CFileCatalog catalog(DataFolder());
    EXPECT_TRUE(catalog.Load());
    std::vector<CFileEntry> entries;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        // Entries are copied because the pointers lead into the local catalog, which is gone on
        // return.
        entries.push_back(*entry);
    }
    return entries;
}

CPalmDatabase GameApplication(std::vector<std::uint8_t> code) {
    CPalmDatabase game;
    game.m_strName = "Game";
    game.m_wAttributes = PalmDbAttr::kResource;
    game.m_dwType = PalmCode("appl");
    game.m_dwCreator = PalmCode("GaMe");
    game.m_resources.push_back({PalmCode("code"), 1, std::move(code)});
    return game;
}

// The storage is part of the key, as RAM and a card can hold files of the same name. The result
// points into entries and is valid only as long as that vector lives unchanged.
const CFileEntry* FindEntry(const std::vector<CFileEntry>& entries, const std::string& name,
                            std::uint16_t storage) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const CFileEntry& e) {
        return e.m_strName == name && e.m_wStorage == storage;
    });
    return found == entries.end() ? nullptr : &*found;
}

CFileEntry HotSyncFixture::CatalogEntry(const std::string& name, std::uint16_t storage) const {
    const std::vector<CFileEntry> entries = Catalog();
    const CFileEntry* entry = FindEntry(entries, name, storage);
    EXPECT_NE(entry, nullptr) << name << " on storage " << storage;
    // A missing entry has already failed the test; the default one lets it run on without a null
    // pointer.
    return entry != nullptr ? *entry : CFileEntry{};
}

bool HotSyncFixture::InCatalog(const std::string& name, std::uint16_t storage) const {
    return FindEntry(Catalog(), name, storage) != nullptr;
}

void HotSyncFixture::ChangeCatalog(const std::function<void(CFileCatalog&)>& change) const {
    CFileCatalog catalog(DataFolder());
    ASSERT_TRUE(catalog.Load());
    // The change is made only on a catalog that loaded, so a failed load never leads to a save
    // over files.dat.
    change(catalog);
    ASSERT_TRUE(catalog.Save());
}

void HotSyncFixture::ChangeFolders(const std::function<void(CFolderTree&)>& change) const {
    CFolderTree tree(DataFile("folder.dat"));
    ASSERT_TRUE(tree.LoadFile());
    change(tree);
    ASSERT_TRUE(tree.Save());
}

std::vector<std::string> HotSyncFixture::DesktopFolderNames() const {
    CFolderTree tree(DataFile("folder.dat"));
    EXPECT_TRUE(tree.LoadFile());
    std::vector<std::string> names;
    for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
        names.push_back(node->m_strName);
    }
    // Sorting drops the order of the tree, so tests can compare with a plain alphabetical list.
    std::sort(names.begin(), names.end());
    return names;
}

void HotSyncFixture::SetOptions(std::uint32_t folderPalmWins, std::uint32_t filePalmWins,
                                std::uint32_t showSupportDialogs) const {
    // The folder may not exist yet when options are set before the first HotSync. Each call
    // replaces the whole file, so all three options are given every time.
    std::filesystem::create_directories(DataFolder());
    WriteBytes(DataFile("ovhsc.dat"),
               OvhscDat({2, folderPalmWins, filePalmWins, showSupportDialogs}));
}

CPalmDatabase HotSyncFixture::RamDatabase(const std::string& fileName) const {
    // This takes the file's name with its extension, such as "Puzzle.prc", not the database name
    // stored inside.
    return LoadPalmDatabaseFile(Device() + "/ram/" + fileName);
}

std::map<std::string, std::vector<CPalmRecord>> HotSyncFixture::RamRecords() const {
    std::map<std::string, std::vector<CPalmRecord>> records;
    for (const auto& file : std::filesystem::directory_iterator(Device() + "/ram")) {
        const std::string name = file.path().filename().string();
        // The key is the file name, so tests look up "PrefsDB.pdb" rather than "PrefsDB".
        records[name] = RamDatabase(name).m_records;
    }
    return records;
}
