#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileEntry.h"

// An entry's fields and where it stood in files.dat.
struct SPlacedRecord {
    CFileCatalog::SEntryPlace place;
    CFileEntry fields;
    bool operator==(const SPlacedRecord&) const = default;
};

// A PC file link a change set, moved or dropped: the PC path linked to the name before and
// after the change, none where there was no link.
struct SLinkChange {
    std::string name;
    std::optional<std::string> before;
    std::optional<std::string> after;
    bool operator==(const SLinkChange&) const = default;
};

// One entry's part of a queued change: the entry before and after it. No `before`: the change
// made the entry (an install); no `after`: it destroyed it (a pending install deleted).
struct SEntryChange {
    std::optional<SPlacedRecord> before;
    std::optional<SPlacedRecord> after;
    std::vector<SLinkChange> links;
    bool operator==(const SEntryChange&) const = default;
};

// RAM's, card 1's and card 2's free figures of the settings record, in KB.
struct SFreeFigures {
    std::uint32_t ram = 0;
    std::uint32_t card1 = 0;
    std::uint32_t card2 = 0;
    bool operator==(const SFreeFigures&) const = default;
};

// One batch of queued changes as a command or a drop made it: an install, a move, a deletion,
// the move of a folder's files.
struct SQueuedBatch {
    // What Undo names: "Install", "Move To SD Card", "Delete", ...
    std::string label;
    // How the batch's moves adjusted the free figures (AdjustFreeSpace): into RAM, or onto card
    // 1 or 2. A batch that moved nothing changed no figure.
    bool bToRam = false;
    int nCard = 0;
    SFreeFigures before;
    SFreeFigures after;
    std::vector<SEntryChange> changes;
    bool operator==(const SQueuedBatch&) const = default;
};

// The queued batches that can still be taken back, oldest first, kept in ovundo.dat in the user
// data folder so that the desktop program and orvane take back each other's changes. The journal
// belongs to files.dat as the last session left it: the file's identity is kept with it, and a
// files.dat written since by anything else (a HotSync carries the changes out) leaves it empty.
//
// ovundo.dat, little-endian: the archive string "ovundo.dat", version 1, files.dat's device,
// inode, size and modification time (nanoseconds) as pairs of 32-bit halves, the batch count,
// then each batch: its label, the move's direction (byte 1 into RAM), its card (word), the
// figures before and after (six dwords), the change count and each change (a byte 1 before each
// record there is: the place (byte deleted, dword rank, dword index) and the files.dat record;
// the link count and each link: the name, then a byte 1 and the path before and after where there
// was a link).
class CChangeJournal {
public:
    explicit CChangeJournal(std::string userDataFolder);

    // Reads ovundo.dat. Empty when there is none, when it is damaged (it is then replaced at
    // the next save), or when files.dat is not the file it belongs to.
    void Load();
    // Writes ovundo.dat with files.dat's identity as it is now, or removes it when the journal
    // is empty; false when that failed.
    bool Save();

    std::vector<SQueuedBatch>& Batches() { return m_batches; }
    const std::vector<SQueuedBatch>& Batches() const { return m_batches; }
    const std::string& FilePath() const { return m_strPath; }

private:
    std::string m_strPath;
    std::string m_strFilesDat;
    std::vector<SQueuedBatch> m_batches;
};
