/*
 * Prepares a conduit test's data folder, clears process-wide state afterwards, and moves entries
 * to and from files.dat. Writing and reading each use a separate catalog object, so what a test
 * reads back has really passed through the file.
 */
#include "tests/conduit/ConduitFixture.h"

#include <algorithm>
#include <filesystem>

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "conduit/engine/SyncLog.h"
#include "palm/FourCharCode.h"
#include "tests/support/CrLfLines.h"

ConduitFixture::ConduitFixture() : m_folder(m_home.Path() + "/hotsync/Jo/Orvane/") {
    std::filesystem::create_directories(m_folder);
}

ConduitFixture::~ConduitFixture() {
    // The process-wide catalog outlives the fixture; left in place, it would show the next test
    // entries from this one's folder.
    if (FileCatalog() != nullptr) {
        FileCatalog()->SetLoaded(false);
        ReleaseFileCatalog();
    }
    SyncLogStop();
}

CSyncProperties ConduitFixture::Properties(std::int32_t action) const {
    return CSyncProperties::Make(action, m_folder, PalmCode("OVRQ"), 0, PalmCode("DATA"));
}

std::vector<std::string> ConduitFixture::LogLines() const {
    return ReadCrLfLines(m_folder + "OVSyncLog.txt");
}

bool ConduitFixture::LogHas(const std::string& line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ConduitFixture::WriteCatalog(const std::vector<CFileEntry>& entries) const {
    CFileCatalog catalog(m_folder);
    for (const CFileEntry& entry : entries) {
        // MarkDeleted works on an entry the catalog already holds, so a deleted one is inserted
        // first and then moved to the delete list.
        if ((entry.m_dwFlags & OV_ENTRY_DELETED) != 0) {
            catalog.MarkDeleted(catalog.InsertIntoFolder(std::make_unique<CFileEntry>(entry)));
        } else {
            catalog.AddEntryCopy(entry);
        }
    }
    ASSERT_TRUE(catalog.Save());
}

std::vector<CFileEntry> ConduitFixture::ReadCatalog() const {
    CFileCatalog catalog(m_folder);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed load still
    // returns a list.
    EXPECT_TRUE(catalog.Load());
    std::vector<CFileEntry> entries;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        entries.push_back(*entry);
    }
    return entries;
}

CFileEntry HandheldEntry(std::uint32_t deviceId, const std::string& name, std::uint32_t folderId) {
    CFileEntry entry;
    entry.m_dwDeviceId = deviceId;
    entry.m_dwFolderId = folderId;
    // Above 2147483647, so treating the date as signed would show.
    entry.m_dwDate = 3'600'000'000u;
    entry.m_dwSize = 1234;
    entry.m_dwCreator = PalmCode("memo");
    entry.m_dwType = PalmCode("DATA");
    entry.m_wAttributes = 0x0008;
    entry.m_dwAux = 7;
    entry.m_wAux = 3;
    entry.m_strName = name;
    return entry;
}
