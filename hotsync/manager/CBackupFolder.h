#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/CDlpSession.h"
#include "platform/ipc/CFolderLock.h"

// The folder a network HotSync saves databases and card files into. Names come from the
// handheld, so none can place a file outside the folder: a database is saved under
// DatabaseFileName, a card file under cardN/ only when every part of its path is a plain
// name (each part named by CardFileNamePart). Each file is written under a temporary name and
// renamed when whole, so neither a dropped connection nor a failed write leaves a partial file. As
// with cp, the files are not forced to disk one by one: that would cost a backup many times its
// transfer.
//
// One run saves into a folder at a time (a flock on the folder): holding it, the run removes
// the temporary files that a killed run left where runs write (the folder and its cardN/
// folders), and nothing else.
class CBackupFolder {
public:
    // Makes the folder when needed and takes it; throws CHotSyncFailure naming it, also when
    // another run saves into it.
    explicit CBackupFolder(std::string folder);

    const std::string& Folder() const { return m_strFolder; }

    // The file's path. Throws CHotSyncFailure naming the file.
    std::string SaveDatabase(const CPalmDatabase& db) const;
    // Whether the folder's file for the database, as the handheld lists it, is a copy of it as
    // it is now: a file that reads back, of the same name, modification number and date. A
    // database without a modification date gives no sign of its changes and is never taken
    // for unchanged.
    bool HoldsCopyOf(const SDlpDatabaseInfo& info) const;
    // Throws CHotSyncFailure for a card path with an unsafe part, or when the file cannot be
    // written.
    std::string SaveCardFile(std::uint16_t card, const std::string& cardPath,
                             std::span<const std::uint8_t> bytes) const;

private:
    std::string DatabasePath(const std::string& name, bool resourceDatabase) const;
    void Write(const std::string& path, std::span<const std::uint8_t> bytes) const;
    // Where the files of the card in that slot go.
    std::string CardFolder(std::uint16_t card) const;

    std::string m_strFolder;
    std::unique_ptr<CFolderLock> m_lock;
};
