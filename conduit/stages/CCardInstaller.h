#pragma once

#include <string>

#include "catalog/CFileEntry.h"
#include "conduit/engine/CRemoteCaller.h"
#include "handheld-interface/CCardChunkBlock.h"

// Transfers the PC file of a queued card install (the entry's m_strPath) onto the card in
// chunks of 32,000 bytes, one request 60006 each; the last chunk carries the last-chunk flag.
// A file of length 0 sends nothing. Only a regular file is read (CRegularFileReader): a PC file
// that has since become a FIFO, a device or a folder is refused before anything waits on it.
// A file that cannot be opened, or that yields fewer bytes than its length, ends the transfer
// with a sync-log line naming it; the incomplete chunk is not sent. So does a chunk the handheld
// refuses (no card, no room): the handheld then places nothing, and the file's remaining chunks
// are not sent.
class CCardInstaller {
public:
    // What one install came to.
    struct SOutcome {
        SyncResult result = kSyncOk; // kSyncErrDevice when the handheld could not be written
        std::string problem;         // why the file is not on the card; empty when it is
    };

    explicit CCardInstaller(CRemoteCaller& app) : m_app(app) {}

    SOutcome Install(const CFileEntry& entry);

private:
    CRemoteCaller& m_app;
    CCardChunkBlock m_chunk; // its data buffer kept from one chunk to the next
};
