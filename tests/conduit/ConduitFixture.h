#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/CFileEntry.h"
#include "conduit/engine/CSyncProperties.h"
#include "tests/conduit/CFakeSyncManager.h"
#include "tests/support/TempDir.h"

// A temporary HOME with a user data folder, an in-memory handheld, and the process-wide stores
// and sync log reset after each test.
class ConduitFixture : public ::testing::Test {
protected:
    ConduitFixture();
    ~ConduitFixture() override;

    CSyncProperties Properties(std::int32_t action) const;
    // The sync log's lines, without their CR LF ends.
    std::vector<std::string> LogLines() const;
    bool LogHas(const std::string& line) const;
    // Writes files.dat holding these entries, through the catalog's own writer.
    void WriteCatalog(const std::vector<CFileEntry>& entries) const;
    // The entries of files.dat as it stands, filed ones in iteration order.
    std::vector<CFileEntry> ReadCatalog() const;
    std::string DataFile(const std::string& name) const { return m_folder + name; }

    CTempHome m_home;
    std::string m_folder;
    CFakeSyncManager m_handheld;
};

// An entry as the handheld reports it.
CFileEntry HandheldEntry(std::uint32_t deviceId, const std::string& name,
                         std::uint32_t folderId = 0);
