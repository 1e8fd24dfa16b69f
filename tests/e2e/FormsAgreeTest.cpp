// The same HotSyncs of two identical handhelds, one in this program's form and its twin in the
// other (with the Orvane application, or a stock one the PC stands in for), leave the user's
// data and the handhelds equal: the catalog, the folders, the settings record, the icons and
// the handhelds' files. Made ids and dates aside, nothing may tell the two forms apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "handheld/device/CDeviceSettings.h"
#include "handheld/pdb/FileIo.h"
#include "tests/e2e/HandheldForm.h"
#include "tests/e2e/HotSyncFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTwinUser = "Twin Example";

class FormsAgreeTest : public HotSyncFixture {
protected:
    FormsAgreeTest() {
        EXPECT_EQ(HotSync({"user", "add", kTwinUser, "--id", "4343"}).exitCode, 0);
        EXPECT_EQ(HotSync({"device", "create", Twin(), "--user", kTwinUser, "--card1", "sd:8192",
                           "--sample-folders"})
                      .exitCode,
                  0);
        const std::string conf = Twin() + "/" + CDeviceSettings::kFileName;
        CDeviceSettings settings = CDeviceSettings::Load(conf);
        settings.m_bStock = TheHandheldForm() != EHandheldForm::kStock;
        settings.Save(conf);
    }

    std::string Twin() const { return m_home.Path() + "/twin"; }
    std::string TwinData() const {
        return m_home.Path() + "/.local/share/hotsync/" + kTwinUser + "/Orvane/";
    }

    // Runs the command for both users and their handhelds: {USER} and {DEVICE} stand for them.
    void Both(const std::string& program, const std::vector<std::string>& args) const {
        for (const auto& [user, device] :
             {std::pair<std::string, std::string>{kUser, Device()}, {kTwinUser, Twin()}}) {
            std::vector<std::string> filled = args;
            for (std::string& arg : filled) {
                arg = arg == "{USER}" ? user : arg == "{DEVICE}" ? device : arg;
            }
            const CommandResult result = RunCommand(program, filled);
            EXPECT_EQ(result.exitCode, 0) << user << ": " << result.out << result.err;
        }
    }
    void SyncBoth() const {
        Both(ORVANE_HOTSYNC_PATH, {"sync", "--user", "{USER}", "--device", "{DEVICE}"});
    }

    // The catalog and folder tree of a user's data, without the ids and dates made apart.
    static std::string DesktopState(const std::string& data) {
        CFolderTree tree(data + "folder.dat");
        EXPECT_TRUE(tree.LoadFile());
        std::ostringstream out;
        const auto folderName = [&tree](std::uint32_t id) {
            const CFolderNode* node = id == 0 ? nullptr : tree.FindNode(id);
            return node == nullptr ? std::string("-") : node->m_strName;
        };
        for (CFolderNode* node = tree.GetFirst(); node != nullptr; node = tree.GetNext()) {
            out << "folder " << node->m_wDepth << " " << node->m_strName << " under "
                << folderName(node->m_dwParentId) << "\n";
        }
        CFileCatalog catalog(data);
        EXPECT_TRUE(catalog.Load());
        std::vector<std::string> entries;
        for (CFileEntry* e = catalog.GetFirst(); e != nullptr; e = catalog.GetNext()) {
            std::ostringstream line;
            line << e->m_strName << " " << e->m_wStorage << " " << e->m_strPath << " "
                 << e->m_dwSize << " " << e->m_dwType << " " << e->m_dwCreator << " "
                 << e->m_wAttributes << " " << e->m_dwFlags << " in "
                 << folderName(e->m_dwFolderId);
            entries.push_back(line.str());
        }
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) {
            out << entry << "\n";
        }
        return out.str();
    }

    // The icon files of a user's data, by name.
    static std::map<std::string, std::vector<std::uint8_t>> Icons(const std::string& data) {
        std::map<std::string, std::vector<std::uint8_t>> icons;
        for (const auto& file : fs::directory_iterator(data)) {
            if (file.path().extension() == ".bmp" || file.path().filename() == "iconList.dat") {
                icons[file.path().filename().string()] = ReadFileBytes(file.path().string());
            }
        }
        return icons;
    }

    // A handheld's files and folders as `device ls` lists them, folders by name.
    std::string HandheldState(const std::string& device) const {
        const CommandResult ls = HotSync({"device", "ls", device, "--json"});
        EXPECT_EQ(ls.exitCode, 0) << ls.err;
        const nlohmann::json listing = nlohmann::json::parse(ls.out);
        std::map<std::uint32_t, std::string> folders;
        std::ostringstream out;
        for (const nlohmann::json& folder : listing["folders"]) {
            folders[folder["id"].get<std::uint32_t>()] = folder["name"].get<std::string>();
        }
        for (const nlohmann::json& folder : listing["folders"]) {
            out << "folder " << folder["name"].get<std::string>() << " depth " << folder["depth"]
                << " under " << folders[folder["parent"].get<std::uint32_t>()] << "\n";
        }
        for (nlohmann::json file : listing["files"]) {
            if (file.contains("folder")) {
                file["folder"] = folders[file["folder"].get<std::uint32_t>()];
            }
            file.erase("id");
            if (file["creator"] == "OVRQ" && file["type"] == "DATA") {
                // The application's own databases: a stock handheld's OrvaneDB also keeps, in
                // its application block, what the PC needs to skip a rescan that would change
                // nothing. Their records are compared through the catalog.
                file.erase("size");
            }
            out << file.dump() << "\n";
        }
        return out.str();
    }

    void ExpectAgreement(const std::string& when) const {
        EXPECT_EQ(DesktopState(DataFolder()), DesktopState(TwinData())) << when;
        EXPECT_EQ(ReadFileBytes(DataFile("ovdskc.dat")), ReadFileBytes(TwinData() + "ovdskc.dat"))
            << when;
        EXPECT_EQ(Icons(DataFolder()), Icons(TwinData())) << when;
        EXPECT_EQ(HandheldState(Device()), HandheldState(Twin())) << when;
    }
};

TEST_F(FormsAgreeTest, HotSyncsWithChangesOnBothSidesEndTheSame) {
    SyncBoth();
    ExpectAgreement("after the first HotSync");

    WriteBytes((m_home.Path() + "/notes.txt"), {'n', 'o', 't', 'e', 's'});
    WriteBytes((m_home.Path() + "/added.txt"), {'a', 'd', 'd'});
    const std::string orvane = ORVANE_ORVANE_PATH;
    Both(orvane, {"move", "--user", "{USER}", "--to", "card1", "Sheet Pro"});
    Both(orvane, {"move", "--user", "{USER}", "--to", "ram", "/PALM/Launcher/Atlas.pdb"});
    Both(orvane, {"delete", "--user", "{USER}", "--yes", "Travel Guide"});
    Both(orvane, {"install", "--user", "{USER}", "--to", "card1", (m_home.Path() + "/notes.txt")});
    Both(ORVANE_HOTSYNC_PATH, {"device", "folder", "create", "{DEVICE}", "Fresh"});
    Both(ORVANE_HOTSYNC_PATH,
         {"device", "add", "{DEVICE}", (m_home.Path() + "/added.txt"), "--card", "1"});
    SyncBoth();
    ExpectAgreement("after changes on both sides");

    SyncBoth();
    ExpectAgreement("after a HotSync without changes");
}

} // namespace
