#include "catalog/PendingChange.h"

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"

EPendingChange PendingChangeOf(const CFileEntry& entry) {
    const std::uint32_t flags = entry.m_dwFlags;
    if (flags == 0 || (flags & OV_ENTRY_SENT) != 0 || HasUnknownFlagBits(flags)) {
        return EPendingChange::None;
    }
    if ((flags & OV_ENTRY_DELETED) != 0) {
        return EPendingChange::Delete;
    }
    if ((flags & OV_ENTRY_NEW) != 0) {
        return EPendingChange::Install;
    }
    if ((flags & (OV_ENTRY_MOVE_TO_RAM | OV_ENTRY_MOVE_TO_CARD | OV_ENTRY_MOVE_REQUEST)) != 0) {
        // The storage says where the file goes; a move request carries no direction of its own.
        return entry.IsInRam() ? EPendingChange::MoveToRam : EPendingChange::MoveToCard;
    }
    return (flags & OV_ENTRY_CHANGED) != 0 ? EPendingChange::Refile : EPendingChange::None;
}

std::string PendingChangeText(const CFileEntry& entry, const std::string& card1Name,
                              const std::string& card2Name) {
    switch (PendingChangeOf(entry)) {
    case EPendingChange::Install:
        return "To install";
    case EPendingChange::MoveToRam:
        return "To move to RAM";
    case EPendingChange::MoveToCard:
        return "To move to " + (entry.IsOnCard(1) ? card1Name : card2Name);
    case EPendingChange::Delete:
        return "To delete";
    case EPendingChange::Refile:
        return "To refile";
    case EPendingChange::None:
        break;
    }
    return {};
}

std::size_t CountPendingChanges(CFileCatalog& catalog) {
    std::size_t count = 0;
    for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
         entry = catalog.GetNext()) {
        count += PendingChangeOf(*entry) != EPendingChange::None ? 1 : 0;
    }
    for (std::size_t i = 0; i < catalog.DeleteListCount(); ++i) {
        count += PendingChangeOf(*catalog.DeleteListAt(i)) != EPendingChange::None ? 1 : 0;
    }
    return count;
}

std::string PendingChangesText(std::size_t count) {
    if (count == 0) {
        return {};
    }
    return count == 1 ? "1 change waits for the next HotSync"
                      : std::to_string(count) + " changes wait for the next HotSync";
}

std::string PendingChangesShortText(std::size_t count) {
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + (count == 1 ? " change pending" : " changes pending");
}
