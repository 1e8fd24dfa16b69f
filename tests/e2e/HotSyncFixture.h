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
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// A temporary HOME with one HotSync user and a new simulated handheld (stock content, sample
// folders, an SD card in slot 1; in the form of the test program, HandheldForm.h) that the built
// `hotsync` command synchronises through the built conduit. The desktop's side is changed as the
// desktop program would: through the catalog store's own classes, writing files.dat and folder.dat.
class HotSyncFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = "Ann Example";

    HotSyncFixture();

    CommandResult HotSync(const std::vector<std::string>& args) const;
    // `hotsync sync` of the user and the device, with the extra arguments (an --action).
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
};

// The catalog entry of that name and storage in the entries, or null.
const CFileEntry* FindEntry(const std::vector<CFileEntry>& entries, const std::string& name,
                            std::uint16_t storage = 0);
