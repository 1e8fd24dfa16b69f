#pragma once

#include <cstdint>
#include <string>

#include "handheld-interface/COrvaneRecord.h"
#include "handheld/stores/HandheldStores.h"

// Moves files between the handheld's internal memory and its cards. A RAM database becomes a
// .pdb or .prc file in /PALM/Launcher/ on the card; a Palm database file on a card becomes a
// RAM database again (a RAM database of the same name is replaced, as the desktop asked); a
// file moves between the two cards under the same path. ROM databases never move, and the
// destination must have room.
class CFileMover {
public:
    explicit CFileMover(const IHandheldStores& device) : m_device(device) {}

    // Moves the file the record describes; answers the description of the file at its new
    // place (folder and entry id are the caller's). Throws CAppRefusal.
    COrvaneRecord Move(const COrvaneRecord& file, std::uint16_t storage) const;
    // Removes the file the record describes. Throws CAppRefusal (ROM database, file gone).
    void Delete(const COrvaneRecord& file) const;

    // The card file name of a RAM database: its name with the characters a card cannot hold
    // replaced by '_', and .prc or .pdb.
    static std::string CardFileNameFor(const std::string& dbName, bool resource);

private:
    const ICardFiles& CardOrRefuse(std::uint16_t storage) const;
    COrvaneRecord RamToCard(const COrvaneRecord& file, const ICardFiles& card) const;
    COrvaneRecord CardToRam(const COrvaneRecord& file, const ICardFiles& from) const;
    COrvaneRecord CardToCard(const COrvaneRecord& file, const ICardFiles& from,
                             const ICardFiles& to) const;

    const IHandheldStores& m_device;
};
