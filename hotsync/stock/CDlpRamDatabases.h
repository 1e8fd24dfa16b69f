#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/stores/HandheldStores.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/stock/RecordChanges.h"

// The handheld's RAM and ROM databases reached over DLP, for the length of one HotSync: the
// database list is read once and then kept up to date by this object's own Save and Remove,
// as nothing else changes the handheld meanwhile. The list gives no sizes; Find asks for
// them, one database at a time. A record database read in a run of requests is saved by
// writing the records, deletions and blocks that changed, so that a change costs what changed
// and a HotSync cut short leaves no database emptied; any other is written whole. A listed name
// that is empty, too long or holds control bytes is left out and described among the problems,
// escaped.
class CDlpRamDatabases : public IRamDatabases {
public:
    explicit CDlpRamDatabases(CDlpSession& session) : m_session(session) {}

    std::vector<CRamDatabaseInfo> List(std::vector<std::string>* problems = nullptr) const override;
    std::optional<CRamDatabaseInfo> Find(const std::string& name) const override;
    std::optional<CPalmDatabase> Load(const std::string& name) const override;
    void Save(const CPalmDatabase& db) const override;
    bool Remove(const std::string& name) const override;
    // Three requests: the database opened, its sizes with the application block, closed.
    std::optional<CDatabaseSummary> Summarize(const std::string& name) const override;

    // Changes whenever this object saved or removed a database.
    std::uint64_t Generation() const { return m_qwGeneration; }
    // Forgets the contents read and written, which Save compares with: the Sync Manager may
    // change the databases next.
    void ForgetContents() const { m_contents.clear(); }

private:
    const std::map<std::string, CRamDatabaseInfo>& Listed() const;
    // Brings the database the handheld holds, as last read or written, to db.
    void WriteChanges(const CPalmDatabase& db, const SRecordChanges& changes) const;

    CDlpSession& m_session;
    mutable std::optional<std::map<std::string, CRamDatabaseInfo>> m_listed;
    mutable std::vector<std::string> m_problems;
    // Each record database as this object last read or wrote it (see ForgetContents).
    mutable std::map<std::string, CPalmDatabase> m_contents;
    mutable std::uint64_t m_qwGeneration = 0;
};
