#pragma once

#include <vector>

#include "desktop/storage/DeleteChoice.h"
#include "desktop/storage/SBatchResult.h"

class CFileCatalog;
class CFileEntry;
class IPendingInstalls;

// Deletions of catalog entries, as answered in "Confirm File Delete". Delete Shortcut unfiles
// every entry (it moves to "Unassigned"; nothing is deleted). Delete File queues the deletion
// of each file for the next HotSync, or, for a file still waiting to be installed, drops the
// entry and its pending install at once; converted installs, ROM databases and system files
// are refused with their messages. files.dat is saved once at the end of a batch that changed
// anything.
class CEntryDeleter {
public:
    CEntryDeleter(CFileCatalog& catalog, IPendingInstalls& installs)
        : m_catalog(catalog), m_installs(installs) {}

    // The entries are taken as given, collected before the batch starts; a pending install's
    // entry is destroyed, so callers must not use the pointers afterwards.
    SBatchResult Delete(const std::vector<CFileEntry*>& entries, EDeleteChoice choice);

private:
    // Refuses the entry, drops it, or adds it to the entries to be marked deleted (in one go,
    // for a batch of thousands).
    bool DeleteFile(CFileEntry& entry, std::vector<CFileEntry*>& toMark);

    CFileCatalog& m_catalog;
    IPendingInstalls& m_installs;
};
