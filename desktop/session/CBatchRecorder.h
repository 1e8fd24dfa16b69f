#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "desktop/session/CChangeJournal.h"

class CFileCatalog;
class CPcLinkMap;
struct COVDeskConfigFields;

// What one batch of changes did, for the journal: made before the batch, it notes the fields and
// places of the entries the batch is given, the links and the free figures; Finish then compares
// them with what the batch left, and finds the entries it made.
class CBatchRecorder {
public:
    // What may change: the entries given (a move's or a deletion's), and new entries when
    // `makesEntries` (an install's). The link map and the record may be absent.
    CBatchRecorder(CFileCatalog& catalog, const std::vector<CFileEntry*>& entries,
                   bool makesEntries, const CPcLinkMap* links, const COVDeskConfigFields* settings);

    // The batch's changes under the label, its moves' direction for the free figures; none when
    // it changed nothing. Entries whose fields the batch left as they were are not changes.
    std::optional<SQueuedBatch> Finish(std::string label, bool toRam, int card) const;

private:
    // The changes of the links of the names a change's entry had and has.
    void AddLinkChanges(SEntryChange& change, std::unordered_set<std::string>& named) const;

    CFileCatalog& m_catalog;
    const CPcLinkMap* m_links;
    const COVDeskConfigFields* m_settings;
    std::vector<const CFileEntry*> m_order; // the entries given, in their order
    std::unordered_map<const CFileEntry*, SPlacedRecord> m_given;
    bool m_bMakesEntries;
    std::unordered_set<const CFileEntry*> m_known; // every entry, when the batch makes entries
    std::map<std::string, std::string> m_linksBefore;
    SFreeFigures m_figuresBefore;
};

// The settings record's free figures; all 0 without a record.
SFreeFigures FreeFiguresOf(const COVDeskConfigFields* settings);
