#include "desktop/session/CBatchRecorder.h"

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfigFields.h"
#include "catalog/EntryFlags.h"
#include "desktop/conversion/CPcLinkMap.h"

namespace {

std::optional<std::string> LinkOf(const std::map<std::string, std::string>& links,
                                  const std::string& name) {
    const auto found = links.find(name);
    return found == links.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

SFreeFigures FreeFiguresOf(const COVDeskConfigFields* settings) {
    if (settings == nullptr) {
        return {};
    }
    return {settings->m_dwRamFree, settings->m_dwCard1Free, settings->m_dwCard2Free};
}

CBatchRecorder::CBatchRecorder(CFileCatalog& catalog, const std::vector<CFileEntry*>& entries,
                               bool makesEntries, const CPcLinkMap* links,
                               const COVDeskConfigFields* settings)
    : m_catalog(catalog), m_links(links), m_settings(settings), m_bMakesEntries(makesEntries),
      m_figuresBefore(FreeFiguresOf(settings)) {
    std::unordered_set<const CFileEntry*> wanted;
    for (const CFileEntry* entry : entries) {
        if (wanted.insert(entry).second) {
            m_order.push_back(entry);
        }
    }
    catalog.ForEachPlaced([&](CFileEntry& entry, const CFileCatalog::SEntryPlace& place) {
        if (wanted.contains(&entry)) {
            m_given.emplace(&entry, SPlacedRecord{place, entry});
        }
        if (m_bMakesEntries) {
            m_known.insert(&entry);
        }
    });
    if (links != nullptr) {
        m_linksBefore = links->Links();
    }
}

std::optional<SQueuedBatch> CBatchRecorder::Finish(std::string label, bool toRam, int card) const {
    std::unordered_map<const CFileEntry*, SPlacedRecord> after;
    std::vector<SEntryChange> made;
    m_catalog.ForEachPlaced([&](CFileEntry& entry, const CFileCatalog::SEntryPlace& place) {
        if (m_given.contains(&entry)) {
            after.emplace(&entry, SPlacedRecord{place, entry});
        } else if (m_bMakesEntries && !m_known.contains(&entry) &&
                   (entry.m_dwFlags & OV_ENTRY_CONVERTED) == 0) {
            // A converter has made its output already: its install is not taken back.
            made.push_back({std::nullopt, SPlacedRecord{place, entry}, {}});
        }
    });
    SQueuedBatch batch;
    batch.label = std::move(label);
    batch.bToRam = toRam;
    batch.nCard = card;
    batch.before = m_figuresBefore;
    batch.after = FreeFiguresOf(m_settings);
    std::unordered_set<std::string> named;
    for (const CFileEntry* entry : m_order) {
        const auto given = m_given.find(entry);
        if (given == m_given.end()) {
            continue; // not in the catalog
        }
        SEntryChange change{given->second, std::nullopt, {}};
        // An entry the batch destroyed is not walked any more; its pointer is not read.
        if (const auto left = after.find(entry); left != after.end()) {
            if (left->second.fields == given->second.fields) {
                continue;
            }
            change.after = left->second;
        }
        AddLinkChanges(change, named);
        batch.changes.push_back(std::move(change));
    }
    for (SEntryChange& change : made) {
        AddLinkChanges(change, named);
        batch.changes.push_back(std::move(change));
    }
    if (batch.changes.empty()) {
        return std::nullopt;
    }
    return batch;
}

void CBatchRecorder::AddLinkChanges(SEntryChange& change,
                                    std::unordered_set<std::string>& named) const {
    if (m_links == nullptr) {
        return;
    }
    for (const std::optional<SPlacedRecord>& record : {change.before, change.after}) {
        if (!record || !named.insert(record->fields.m_strName).second) {
            continue;
        }
        const std::string& name = record->fields.m_strName;
        SLinkChange link{name, LinkOf(m_linksBefore, name), LinkOf(m_links->Links(), name)};
        if (link.before != link.after) {
            change.links.push_back(std::move(link));
        }
    }
}
