#pragma once

#include "catalog/CFileEntry.h"
#include "conduit/engine/CRemoteCaller.h"
#include "conduit/stages/CCardInstallBlock.h"

// Transfers the PC file of a queued card install (the entry's m_strPath) onto the card in
// chunks of 32,000 bytes, one request 60006 each; the last chunk carries the last-chunk flag.
// A file of length 0 sends nothing. A file that cannot be opened, or that yields fewer bytes
// than its length, ends the transfer with a sync-log line naming it; the incomplete chunk is
// not sent. So does a chunk the handheld refuses (a card without room): the handheld then
// places nothing, and the file's remaining chunks are not sent.
class CCardInstaller {
public:
    explicit CCardInstaller(CRemoteCaller& app) : m_app(app) {}

    // kSyncErrDevice when the handheld could not be written, else 0 (also when the file was
    // refused or could not be read: the install is over then).
    SyncResult Install(const CFileEntry& entry);

private:
    CRemoteCaller& m_app;
    CCardInstallBlock m_block;
};
