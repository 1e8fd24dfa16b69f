/*
 * Decides whether a PC file may go to a destination, by the file's name alone: a queued
 * destination needs a name no other pending install owns there, any other needs a name a card can
 * hold. The names owned are collected from the catalog when first needed, and Note then keeps them
 * in step with each accepted change, so later answers in a batch count the earlier ones.
 */
#include "desktop/storage/CPendingInstallRoutes.h"

#include "catalog/CFileCatalog.h"
#include "catalog/EntryFlags.h"
#include "desktop/storage/IPendingInstalls.h"
#include "desktop/storage/PendingInstallName.h"
#include "desktop/storage/StorageMessages.h"

CPendingInstallRoutes::CPendingInstallRoutes(CFileCatalog* catalog,
                                             const IPendingInstalls& installs)
    : m_catalog(catalog), m_installs(installs) {}

bool CPendingInstallRoutes::IsQueued(int storage) const {
    // The sign is tested before the cast: -1 (installed now) would otherwise become 65535 and be
    // asked about as a storage.
    return storage >= 0 && m_installs.TakesRamRoute(static_cast<std::uint16_t>(storage));
}

std::unordered_map<std::string, std::string>& CPendingInstallRoutes::Owners() {
    if (!m_owners) {
        m_owners.emplace();
        if (m_catalog == nullptr) {
            return *m_owners;
        }
        for (const CFileEntry* entry = m_catalog->GetFirst(); entry != nullptr;
             entry = m_catalog->GetNext()) {
            // A converter delivers its own files; only the direct route queues the PC file.
            if ((entry->m_dwFlags & (OV_ENTRY_NEW | OV_ENTRY_CONVERTED)) == OV_ENTRY_NEW &&
                IsQueued(entry->m_wStorage)) {
                // emplace leaves an existing key alone, so of two entries with one file name the
                // first in catalog order is the owner.
                m_owners->emplace(PcFileName(entry->m_strPath), entry->m_strPath);
            }
        }
    }
    return *m_owners;
}

std::optional<std::string> CPendingInstallRoutes::Refusal(const std::string& pcPath, int from,
                                                          std::uint16_t to, const char* action) {
    if (IsQueued(to)) {
        if (IsQueued(from)) {
            return std::nullopt; // its copy stays in the queue
        }
        const auto owner = Owners().find(PcFileName(pcPath));
        if (owner != Owners().end()) {
            return QueuedNameTakenMessage(pcPath, action, owner->second);
        }
        return std::nullopt;
    }
    if (const std::optional<std::string> fault = CardFileNameFault(PcFileName(pcPath))) {
        return CardNameRefusedMessage(pcPath, action, *fault);
    }
    return std::nullopt;
}

void CPendingInstallRoutes::Note(const std::string& pcPath, int from, std::uint16_t to) {
    // Without a map nothing is lost: the mover sets the entry's storage before it calls Note, so a
    // later first read finds the new route.
    if (IsQueued(from) == IsQueued(to) || !m_owners) {
        return; // no change, or nothing read yet that it could change
    }
    if (IsQueued(to)) {
        m_owners->emplace(PcFileName(pcPath), pcPath);
    } else {
        m_owners->erase(PcFileName(pcPath));
    }
}
