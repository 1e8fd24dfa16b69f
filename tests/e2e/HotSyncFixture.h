#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "tests/e2e/HotSyncRoute.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// A temporary HOME with one HotSync user and a new simulated handheld (stock content, sample
// folders, an SD card in slot 1) that the built `hotsync` command synchronises through the built
// conduit, by the route given: directly, or over loopback to the handheld as `hotsync device
// connect` serves it. On the stock routes, and on every route of the stock test program
// (HandheldForm.h), the handheld answers as one without the handheld application does. The
// desktop's side is changed as the desktop program would: through the catalog store's own
// classes, writing files.dat and folder.dat.
class HotSyncFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = "Ann Example";

    explicit HotSyncFixture(EHotSyncRoute route = EHotSyncRoute::Direct);

    EHotSyncRoute Route() const { return m_route; }
    CommandResult HotSync(const std::vector<std::string>& args) const;
    // `hotsync device create` of the fixture's device for the user, of the route's kind, with
    // the options (cards, content).
    CommandResult MakeDevice(const std::vector<std::string>& options) const;
    // `hotsync sync` of the user and the device by the fixture's route, with the extra
    // arguments (an --action). Over a network route the handheld's side must end well whenever
    // the HotSync does.
    CommandResult Sync(const std::vector<std::string>& extra = {}) const;
    // Syncs and expects the HotSync to succeed.
    void SyncOk(const std::vector<std::string>& extra = {}) const;

    std::string Device() const { return m_home.Path() + "/device"; }
    std::string DataFolder() const;
    std::string DataFile(const std::string& name) const { return DataFolder() + name; }
    // OVSyncLog.txt line by line, without the CR LF ends.
    std::vector<std::string> SyncLogLines() const;
    bool SyncLogHas(const std::string& line) const;
    std::string HotSyncLog() const;

    // The handheld's files and folders as `hotsync device ls --json` lists them.
    nlohmann::json Listing() const;
    // The listed file of that name and storage ("RAM", "card1"), or null.
    nlohmann::json ListedFile(const std::string& name, const std::string& storage = "RAM") const;
    // The id of the handheld's folder of that name (0 when there is none).
    std::uint32_t HandheldFolderId(const std::string& name) const;

    // The filed entries of files.dat.
    std::vector<CFileEntry> Catalog() const;
    // The catalog entry of that name and storage; fails the test when there is none.
    CFileEntry CatalogEntry(const std::string& name, std::uint16_t storage = 0) const;
    bool InCatalog(const std::string& name, std::uint16_t storage = 0) const;
    // Loads files.dat, lets the change run and saves it, as the desktop program does at its end.
    void ChangeCatalog(const std::function<void(CFileCatalog&)>& change) const;
    void ChangeFolders(const std::function<void(CFolderTree&)>& change) const;
    std::vector<std::string> DesktopFolderNames() const;
    // Writes ovhsc.dat, the conduit's options.
    void SetOptions(std::uint32_t folderPalmWins, std::uint32_t filePalmWins,
                    std::uint32_t showSupportDialogs = 0) const;

    // A database of the handheld's RAM, read from its file.
    CPalmDatabase RamDatabase(const std::string& fileName) const;
    // Every record of every RAM database: file name -> (id, attributes, data) per record.
    std::map<std::string, std::vector<CPalmRecord>> RamRecords() const;

    CTempHome m_home;

private:
    CommandResult NetworkSync(const std::vector<std::string>& extra) const;

    EHotSyncRoute m_route;
};

// A HotSync fixture in the route of the test's parameter: a route, or a tuple of a route and
// the suite's own case (CaseOf gives it).
template <class TParam>
class RoutedHotSyncTest : public HotSyncFixture, public ::testing::WithParamInterface<TParam> {
protected:
    RoutedHotSyncTest() : HotSyncFixture(RouteOf(this->GetParam())) {}
    const auto& CaseOf() const { return std::get<1>(this->GetParam()); }
};

// An application "Game" of creator 'GaMe': a resource database of one code resource.
CPalmDatabase GameApplication(std::vector<std::uint8_t> code);

// The catalog entry of that name and storage in the entries, or null.
const CFileEntry* FindEntry(const std::vector<CFileEntry>& entries, const std::string& name,
                            std::uint16_t storage = 0);
