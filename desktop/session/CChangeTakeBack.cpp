/*
 * Finds the journaled changes that can still be reversed and reverses them in the catalog, the
 * install queue, the links and the free figures. Chains walks the journal from newest to oldest
 * and ties each change to the newer one that found what it left; TakeBack groups the chosen
 * changes by batch for TakeBackInBatch. Entries are matched by their whole field values through
 * CCurrentEntries, as the journal holds no pointers. TakeBack changes the journal in memory only,
 * and any SChangeRef made before it may then point elsewhere, because taken changes and emptied
 * batches are erased.
 */
#include "desktop/session/CChangeTakeBack.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/EntryFlags.h"
#include "catalog/FreeSpace.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/session/CBatchRecorder.h"
#include "desktop/session/CChangeJournal.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/CPendingInstallRoutes.h"
#include "platform/hotsync/InstallAide.h"

namespace {

// What tells an entry's records apart well enough to look them up: ids and name.
std::string KeyOf(const CFileEntry& fields) {
    // Device 3, entry 7 and name "A" give "3:7:A". The ids are digits only and come first, so a
    // colon in a name cannot make two different entries share a key.
    return std::to_string(fields.m_dwDeviceId) + ":" + std::to_string(fields.m_dwEntryId) + ":" +
           fields.m_strName;
}

std::uint64_t IdsOf(const CFileEntry& fields) {
    // The device id is widened before the shift and fills the upper half: device 1, entry 2 gives
    // 0x100000002.
    return std::uint64_t(fields.m_dwDeviceId) << 32 | fields.m_dwEntryId;
}

// The catalog's entries, filed and deleted, that the journal's changes may have left, found by
// their fields; each claimed once. The other entries are passed over by their ids alone.
class CCurrentEntries {
public:
    // Takes the ids of both sides of each change, since Claim looks for what a change left and Has
    // for what it found. The result is a snapshot: entries put back or discarded later do not show
    // in it, so TakeBackInBatch builds a new one for each batch.
    CCurrentEntries(CFileCatalog& catalog, std::span<const SQueuedBatch> batches) {
        std::unordered_set<std::uint64_t> ids;
        for (const SQueuedBatch& batch : batches) {
            for (const SEntryChange& change : batch.changes) {
                for (const auto& record : {change.before, change.after}) {
                    if (record) {
                        ids.insert(IdsOf(record->fields));
                    }
                }
            }
        }
        catalog.ForEachPlaced([&](CFileEntry& entry, const CFileCatalog::SEntryPlace&) {
            if (ids.contains(IdsOf(entry))) {
                m_byKey.emplace(KeyOf(entry), &entry);
            }
        });
    }

    // An entry not claimed yet with exactly these fields, now claimed; none without one.
    CFileEntry* Claim(const CFileEntry& fields) {
        const auto [first, last] = m_byKey.equal_range(KeyOf(fields));
        for (auto found = first; found != last; ++found) {
            // The key only narrows the search; the full comparison decides. The insert comes
            // second, so an entry is marked claimed only when it matches, and of two identical
            // entries each goes to a different change.
            if (*found->second == fields && m_claimed.insert(found->second).second) {
                return found->second;
            }
        }
        return nullptr;
    }
    // Whether an entry with the ids and the name of these fields is there.
    bool Has(const CFileEntry& fields) const { return m_byKey.contains(KeyOf(fields)); }

private:
    std::unordered_multimap<std::string, CFileEntry*> m_byKey;
    std::unordered_set<const CFileEntry*> m_claimed;
};

// Runs AdjustFreeSpace on a scratch record, so that the recomputed figures follow the same rule as
// real moves without touching the settings.
SFreeFigures Adjusted(const SFreeFigures& figures, std::uint32_t bytes, bool toRam, int card) {
    COVDeskConfigFields record;
    record.m_dwRamFree = figures.ram;
    record.m_dwCard1Free = figures.card1;
    record.m_dwCard2Free = figures.card2;
    AdjustFreeSpace(record, bytes, toRam, card);
    return FreeFiguresOf(&record);
}

// A figure moved by the difference between what it was to be and what it is to be now.
void Shift(std::uint32_t& figure, std::uint32_t was, std::uint32_t now) {
    // Signed 64-bit arithmetic keeps a negative result from wrapping. A figure of 500 that was to
    // be 300 and is now to be 450 becomes 650; one of 100 with 300 and 150 would be -50 and
    // becomes 0.
    const std::int64_t shifted = std::int64_t(figure) + std::int64_t(now) - std::int64_t(was);
    figure = static_cast<std::uint32_t>(std::max<std::int64_t>(shifted, 0));
}

// The bytes the batch's moves add up to, without the changes taken back.
std::uint32_t MovedBytes(const SQueuedBatch& batch, const std::vector<bool>& taken) {
    std::uint32_t bytes = 0;
    for (std::size_t i = 0; i < batch.changes.size(); ++i) {
        const SEntryChange& change = batch.changes[i];
        // Only a change with both sides and a different storage is a move; an entry made or
        // destroyed by the batch adds nothing. With moves of 300 and 200 bytes and the second
        // taken back, 300 remain.
        if (!taken[i] && change.before && change.after &&
            change.before->fields.m_wStorage != change.after->fields.m_wStorage) {
            bytes += change.before->fields.m_dwSize;
        }
    }
    return bytes;
}

} // namespace

CChangeTakeBack::CChangeTakeBack(CChangeJournal& journal, CFileCatalog& catalog,
                                 CPendingInstallQueue& queue, CPcLinkMap* links,
                                 COVDeskConfig* settings)
    : m_journal(journal), m_catalog(catalog), m_queue(queue), m_links(links), m_settings(settings) {
}

bool CChangeTakeBack::IsQueued(const CFileEntry& record) const {
    // Both flags are masked together, so an entry with the converted flag set fails even though it
    // is also marked new.
    return (record.m_dwFlags & (OV_ENTRY_NEW | OV_ENTRY_CONVERTED)) == OV_ENTRY_NEW &&
           m_queue.TakesRamRoute(record.m_wStorage);
}

std::vector<SPendingChain> CChangeTakeBack::Chains() const {
    if (m_journal.Batches().empty()) {
        return {};
    }
    CCurrentEntries current(m_catalog, m_journal.Batches());
    std::vector<SPendingChain> chains;
    // Open chains by the fields their next older change must have left: the oldest one's
    // `before`.
    std::unordered_multimap<std::string, std::size_t> open;
    // Runs parallel to `chains`, so both must grow together. Holds the fields the next older
    // change must have left, or none once a chain has reached the change that made its entry.
    std::vector<std::optional<CFileEntry>> expected;
    const std::vector<SQueuedBatch>& batches = m_journal.Batches();
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // the loop is skipped for an empty journal.
    for (std::size_t b = batches.size(); b-- > 0;) {
        for (std::size_t c = 0; c < batches[b].changes.size(); ++c) {
            const SEntryChange& change = batches[b].changes[c];
            std::optional<std::size_t> chain;
            if (change.after) {
                // Say batch 0 turned an entry from A to B and batch 1 from B to C. Batch 1's
                // change claims the entry as C and then expects B; batch 0's change left B, so it
                // joins that chain, which becomes batch 1, then batch 0.
                const auto [first, last] = open.equal_range(KeyOf(change.after->fields));
                for (auto found = first; found != last; ++found) {
                    if (expected[found->second] == change.after->fields) {
                        chain = found->second;
                        // The chain is closed under this key and opened again below under the
                        // older fields, so no second change can join at the same point. The
                        // iterator is dead after the erase, hence the break.
                        open.erase(found);
                        break;
                    }
                }
                if (!chain) {
                    CFileEntry* entry = current.Claim(change.after->fields);
                    if (entry == nullptr) {
                        continue; // changed since: nothing to take back
                    }
                    chains.push_back({{}, entry, *entry});
                    expected.emplace_back();
                    chain = chains.size() - 1;
                }
            } else {
                // With the entry destroyed there is nothing to claim. An entry with the same ids
                // and name is enough to rule the change out, even if its other fields differ.
                if (!change.before || current.Has(change.before->fields)) {
                    continue; // the entry is there again
                }
                chains.push_back({{}, nullptr, change.before->fields});
                expected.emplace_back();
                chain = chains.size() - 1;
            }
            chains[*chain].changes.push_back({b, c});
            expected[*chain] = change.before ? std::optional(change.before->fields) : std::nullopt;
            // A change without `before` made the entry, so nothing older can belong to the chain
            // and it stays closed.
            if (change.before) {
                open.emplace(KeyOf(change.before->fields), *chain);
            }
        }
    }
    return chains;
}

STakeBackResult CChangeTakeBack::TakeBack(const std::vector<SChangeRef>& changes) {
    std::map<std::size_t, std::vector<std::size_t>, std::greater<>> byBatch;
    for (const SChangeRef& ref : changes) {
        byBatch[ref.batch].push_back(ref.change);
    }
    STakeBackResult result;
    const SFreeFigures figures = FreeFiguresOf(m_settings);
    std::optional<CPcLinkMap::CDeferredSave> deferred;
    if (m_links != nullptr) {
        // One deferral spans all batches and ends when the function returns, after the saves
        // below.
        deferred.emplace(*m_links);
    }
    // Newest first, so that the indexes of older batches still hold when a newer one goes.
    for (auto& [batch, inBatch] : byBatch) {
        TakeBackInBatch(batch, std::move(inBatch), result);
    }
    if (result.nTakenBack > 0) {
        result.bSaved = m_catalog.Save();
    }
    if (m_settings != nullptr && FreeFiguresOf(m_settings) != figures) {
        // Save stands on the left of && so that the settings are written even when the catalog's
        // save failed, while that failure still shows in the result.
        result.bSaved = m_settings->Save() && result.bSaved;
    }
    return result;
}

void CChangeTakeBack::TakeBackInBatch(std::size_t b, std::vector<std::size_t> wanted,
                                      STakeBackResult& result) {
    // Refers into the journal's own list, so the erase at the end must stay the last step.
    SQueuedBatch& batch = m_journal.Batches()[b];
    CCurrentEntries current(m_catalog, std::span(&batch, 1));
    CPendingInstallRoutes routes(&m_catalog, m_queue);
    // Marks changes by their original index; none is removed before the loop ends, so the indexes
    // in `wanted` hold throughout.
    std::vector<bool> taken(batch.changes.size(), false);
    std::vector<const CFileEntry*> discarded;
    std::vector<std::pair<CFileCatalog::SEntryPlace, CFileEntry>> restored;
    for (const std::size_t c : wanted) {
        // An index out of range or named again after it was taken is passed over without being
        // counted.
        if (c >= batch.changes.size() || taken[c]) {
            continue;
        }
        const SEntryChange& change = batch.changes[c];
        CFileEntry* now = change.after ? current.Claim(change.after->fields) : nullptr;
        // A change that left an entry needs that entry exactly as it was left; one that destroyed
        // it needs a `before` and no entry with its ids and name.
        if (change.after ? now == nullptr
                         : (!change.before || current.Has(change.before->fields))) {
            ++result.nChangedSince;
            continue;
        }
        const bool queuedBefore = change.before && IsQueued(change.before->fields);
        const bool queuedAfter = change.after && IsQueued(change.after->fields);
        // The file must wait in the queue again, as after deleting a pending install. This comes
        // before anything is noted for the catalog or the links, so a refusal leaves the whole
        // change in the journal.
        if (queuedBefore && !queuedAfter && !m_queue.UserName().empty()) {
            const std::string& pcPath = change.before->fields.m_strPath;
            std::string why;
            if (const std::optional<std::string> refusal =
                    routes.Refusal(pcPath, -1, change.before->fields.m_wStorage, "put back")) {
                result.refusals.push_back(*refusal);
                continue;
            }
            if (QueueFileForInstall(m_queue.UserName(), pcPath, &why) != 0) {
                result.refusals.push_back(
                    pcPath + " cannot be put back into the install queue: " + why + ".");
                continue;
            }
        }
        // The opposite case, such as an install taken back: the file waits now but did not before.
        if (queuedAfter && !queuedBefore && !m_queue.UserName().empty()) {
            WithdrawFileFromInstall(m_queue.UserName(), change.after->fields.m_strPath);
        }
        // The entry is not edited in place: its present version is discarded and the older one is
        // put back at its noted place, both after the loop.
        if (now != nullptr) {
            discarded.push_back(now);
        }
        if (change.before) {
            restored.emplace_back(change.before->place, change.before->fields);
        }
        if (m_links != nullptr) {
            for (const SLinkChange& link : change.links) {
                std::string path;
                const bool linked = m_links->Lookup(link.name, path);
                // No link equals no link here, so a link the change dropped comes back only if the
                // name still has none.
                if ((linked ? std::optional(path) : std::nullopt) != link.after) {
                    continue; // linked anew since
                }
                if (link.before) {
                    m_links->SetLink(link.name, *link.before);
                } else {
                    m_links->RemoveLink(link.name);
                }
            }
        }
        taken[c] = true;
        ++result.nTakenBack;
    }
    // All present versions go before any older one returns, so the two versions of an entry never
    // stand in the catalog together.
    m_catalog.DiscardAll(discarded);
    // `wanted` may come in any order; the places are handed on ascending.
    std::sort(restored.begin(), restored.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_catalog.PutBackAll(std::move(restored));

    // The figures as though the batch had moved only what is left of it.
    const SFreeFigures after =
        Adjusted(batch.before, MovedBytes(batch, taken), batch.bToRam, batch.nCard);
    // The settings are shifted, not overwritten, so that what other batches did to the figures
    // stays. With 700 recorded after the batch, 900 recomputed and 600 in the settings now, the
    // figure becomes 800.
    if (m_settings != nullptr) {
        Shift(m_settings->m_dwRamFree, batch.after.ram, after.ram);
        Shift(m_settings->m_dwCard1Free, batch.after.card1, after.card1);
        Shift(m_settings->m_dwCard2Free, batch.after.card2, after.card2);
    }
    // Taking back more of this batch later then shifts the figures only by the further difference.
    batch.after = after;
    std::vector<SEntryChange> left;
    for (std::size_t c = 0; c < batch.changes.size(); ++c) {
        if (!taken[c]) {
            left.push_back(std::move(batch.changes[c]));
        }
    }
    batch.changes = std::move(left);
    // Erasing moves the newer batches down by one, which is harmless to TakeBack because it has
    // dealt with those already.
    if (batch.changes.empty()) {
        m_journal.Batches().erase(m_journal.Batches().begin() + static_cast<std::ptrdiff_t>(b));
    }
}
