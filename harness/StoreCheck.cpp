/*
 * Finds damage by loading: a file counts as broken when its own loader throws, and the exception's
 * text becomes the reason. UnreadableFiles covers the stores on both sides, while NotWholeFiles
 * walks the handheld's RAM and card folders and also looks for leftovers of writes and for
 * installs that differ from their source. Both go on after a finding, so one call reports several.
 */
#include "harness/StoreCheck.h"

#include <exception>
#include <filesystem>
#include <functional>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/CIconList.h"
#include "catalog/COVDeskConfig.h"
#include "conduit/settings/CHotSyncConfig.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/FileIo.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "platform/hotsync/CHotSyncUserList.h"
#include "platform/registry/CRegistryFile.h"

namespace fs = std::filesystem;

namespace {

class CStoreChecker {
public:
    // Runs the load when the file exists; a load that throws makes the file unreadable.
    void Check(const std::string& path, const std::function<void()>& load) {
        std::error_code ec;
        // A store that is not there is no finding.
        if (!fs::exists(path, ec)) {
            return;
        }
        try {
            load();
        } catch (const std::exception& error) {
            // Recording the error here instead of passing it on lets the remaining stores still be
            // checked.
            m_unreadable.push_back(path + ": " + error.what());
        }
    }
    // Moves the list out, so it is called once, after the last Check.
    std::vector<std::string> Take() { return std::move(m_unreadable); }

private:
    std::vector<std::string> m_unreadable;
};

void CheckUserData(CStoreChecker& checker, const std::string& folder) {
    checker.Check(folder + "files.dat", [&] { CFileCatalog(folder).Load(); });
    checker.Check(folder + "folder.dat", [&] { CFolderTree(folder + "folder.dat").LoadFile(); });
    checker.Check(folder + "ovdskc.dat", [&] { COVDeskConfig(folder).Load(); });
    // For this list and the HotSync settings below, constructing the object is the whole check; no
    // separate load is called.
    checker.Check(folder + "iconList.dat", [&] { CIconList list(folder); });
    checker.Check(folder + "ovhsc.dat", [&] { CHotSyncConfig config(folder); });
}

void CheckDevice(CStoreChecker& checker, const std::string& folder) {
    checker.Check(folder + "/device.conf", [&] {
        const CHandheldDevice device = CHandheldDevice::Open(folder);
        // Reading the records belongs to the same check, so a failure in them is listed under
        // device.conf too.
        COrvaneCatalog(device.Ram()).Live();
    });
    std::error_code ec;
    // With the error code, a missing ram folder gives an empty loop instead of an exception.
    for (const auto& file : fs::directory_iterator(folder + "/ram", ec)) {
        const std::string path = file.path().string();
        const std::string extension = file.path().extension().string();
        if (extension == ".pdb" || extension == ".prc") {
            checker.Check(path, [&] { LoadPalmDatabaseFile(path); });
        }
    }
}

} // namespace

std::vector<std::string> UnreadableFiles(const CHarnessWorld& world) {
    CStoreChecker checker;
    CheckUserData(checker, world.DataFolder());
    checker.Check(world.RegistryFile(), [&] { CRegistryFile(world.RegistryFile()).Load(); });
    const CHotSyncUserList users(world.HotSyncRoot());
    checker.Check(users.FilePath(), [&] { users.Load(); });
    CheckDevice(checker, world.Device());
    return checker.Take();
}

namespace {

bool IsPalmDatabaseFile(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".pdb" || extension == ".prc" || extension == ".pqa";
}

// The name of a write in progress: a save's temporary file or a card install's part.
bool IsUnfinishedWrite(const std::string& name) {
    // The first mark may stand anywhere in the name, the second only at its end:
    // "files.dat.ovtmp.12" and "a.pdb.part" match, "a.part.pdb" does not.
    return name.find(".ovtmp.") != std::string::npos || name.ends_with(".part");
}

} // namespace

std::vector<std::string>
NotWholeFiles(const CHarnessWorld& world,
              const std::vector<std::pair<std::string, std::string>>& cardInstalls) {
    std::vector<std::string> broken;
    std::error_code ec;
    for (const char* place : {"/ram", "/card1"}) {
        // Goes into subfolders, since files on the card may lie below its root.
        for (const auto& file : fs::recursive_directory_iterator(world.Device() + place, ec)) {
            const fs::path& path = file.path();
            if (!file.is_regular_file()) {
                continue;
            }
            // Tested before the extension, so a leftover that also ends in .pdb gives one line and
            // is not loaded.
            if (IsUnfinishedWrite(path.filename().string())) {
                broken.push_back(path.string() + ": left by a write that did not finish");
            } else if (IsPalmDatabaseFile(path)) {
                try {
                    LoadPalmDatabaseFile(path.string());
                } catch (const std::exception& error) {
                    broken.push_back(path.string() + ": " + error.what());
                }
            }
        }
    }
    const CHandheldDevice device = CHandheldDevice::Open(world.Device());
    for (const auto& [cardPath, pcFile] : cardInstalls) {
        const std::optional<std::string> host = device.Card(1)->HostPath(cardPath);
        // An install that is not on the card is passed over here; only one that is there with
        // other bytes is listed. A damaged database that was installed can therefore appear twice,
        // once for not loading and once for differing.
        if (host && fs::exists(*host, ec) && ReadFileBytes(*host) != ReadFileBytes(pcFile)) {
            broken.push_back(*host + ": unlike the installed " + pcFile);
        }
    }
    return broken;
}
