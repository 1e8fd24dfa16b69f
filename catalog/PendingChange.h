#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFileCatalog;
class CFileEntry;

// What the next HotSync will do to a file, read from the entry's queued-operation flags: the
// state the file list shows beside it.
enum class EPendingChange {
    None,
    Install,    // installed on the PC, not on the handheld yet
    MoveToRam,  // from a card into RAM
    MoveToCard, // onto the card the entry's storage names
    Delete,     // in the delete list
    Refile,     // filed in another folder on the PC
};

// None for an entry with nothing queued, for one the last HotSync passed on already, and for a
// flag word with bits no program sets (a damaged record, whose operation is not carried out).
EPendingChange PendingChangeOf(const CFileEntry& entry);

// "To install", "To move to RAM", "To move to SD Card" (the name of the entry's card), "To
// delete", "To refile"; empty for None.
std::string PendingChangeText(const CFileEntry& entry, const std::string& card1Name,
                              const std::string& card2Name);

// The changes waiting for the next HotSync: every filed entry with a pending change and every
// entry of the delete list. One pass over the catalog; uses its shared cursor.
std::size_t CountPendingChanges(CFileCatalog& catalog);

// "1 change waits for the next HotSync", "3 changes wait for the next HotSync"; empty for none.
std::string PendingChangesText(std::size_t count);
// "1 change pending", "3 changes pending": for where the sentence has no room; empty for none.
std::string PendingChangesShortText(std::size_t count);
