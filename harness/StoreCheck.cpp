/*
 * Tries to load the stores of a world and collects one line for each load that throws.
 * UnreadableFiles passes a single CStoreChecker through all the checks, so one bad store does not
 * keep the others from being tried. Only the loading is tested: what a store contains is not
 * compared with anything.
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
        // The error_code form does not throw. A store that does not exist is passed over, not
        // counted as unreadable.
        if (!fs::exists(path, ec)) {
            return;
        }
        try {
            load();
        } catch (const std::exception& error) {
            m_unreadable.push_back(path + ": " + error.what());
        }
    }
    // Moves the list out, so it is meant to be called once, after the last Check.
    std::vector<std::string> Take() { return std::move(m_unreadable); }

private:
    std::vector<std::string> m_unreadable;
};

void CheckUserData(CStoreChecker& checker, const std::string& folder) {
    checker.Check(folder + "files.dat", [&] { CFileCatalog(folder).Load(); });
    checker.Check(folder + "folder.dat", [&] { CFolderTree(folder + "folder.dat").LoadFile(); });
    checker.Check(folder + "ovdskc.dat", [&] { COVDeskConfig(folder).Load(); });
    // Constructing the object is the whole check here and for ovhsc.dat below; there is no
    // separate load call.
    checker.Check(folder + "iconList.dat", [&] { CIconList list(folder); });
    checker.Check(folder + "ovhsc.dat", [&] { CHotSyncConfig config(folder); });
}

void CheckDevice(CStoreChecker& checker, const std::string& folder) {
    // A failure to read the OrvaneDB records is reported under the path of device.conf as well,
    // since both steps share this check.
    checker.Check(folder + "/device.conf", [&] {
        const CHandheldDevice device = CHandheldDevice::Open(folder);
        COrvaneCatalog(device.Ram()).Live();
    });
    std::error_code ec;
    // With ec passed, a ram folder that cannot be opened gives an empty range instead of an
    // exception.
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
