#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/CFileEntry.h"

class CChangeJournal;
class CFileCatalog;
class CPcLinkMap;
class CPendingInstallQueue;
class COVDeskConfig;

// One change of the journal: its batch and its place in the batch.
struct SChangeRef {
    std::size_t batch = 0;
    std::size_t change = 0;
    bool operator==(const SChangeRef&) const = default;
};

// One entry's queued changes that can still be taken back, newest first: the newest left the
// entry as it is now, each older one left it as the next newer one found it. `entry` is the entry
// as it is now, none for a pending install that was deleted; `shown` is its fields now, or before
// that deletion.
struct SPendingChain {
    std::vector<SChangeRef> changes;
    CFileEntry* entry = nullptr;
    CFileEntry shown;
};

// What taking changes back did.
struct STakeBackResult {
    int nTakenBack = 0;    // entries' changes taken back
    int nChangedSince = 0; // left as they are: the entry was changed since, or is there again
    // Why a change was left: its PC file cannot go back into the install queue.
    std::vector<std::string> refusals;
    bool bSaved = true; // files.dat, the settings record and the journal were written
};

// Takes queued changes back from the catalog, the install queue, the PC file links and the free
// figures to exactly where each change found them, as long as the entry is still as the change
// left it. The taken changes leave the journal; a batch with none left goes.
class CChangeTakeBack {
public:
    // The link map and the record may be absent. All must outlive the object.
    CChangeTakeBack(CChangeJournal& journal, CFileCatalog& catalog, CPendingInstallQueue& queue,
                    CPcLinkMap* links, COVDeskConfig* settings);

    // Every entry's pending changes, the chains whose newest change is newest first.
    std::vector<SPendingChain> Chains() const;
    // Takes the changes back, the newest batch's first. Saves files.dat and the settings record
    // when they changed (the journal is the caller's to save).
    STakeBackResult TakeBack(const std::vector<SChangeRef>& changes);

private:
    // Takes back changes of one batch; `result` gathers what happened.
    void TakeBackInBatch(std::size_t batch, std::vector<std::size_t> changes,
                         STakeBackResult& result);
    // Whether the record's file waits in the install queue.
    bool IsQueued(const CFileEntry& record) const;

    CChangeJournal& m_journal;
    CFileCatalog& m_catalog;
    CPendingInstallQueue& m_queue;
    CPcLinkMap* m_links;
    COVDeskConfig* m_settings;
};
