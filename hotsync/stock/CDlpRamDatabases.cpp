/*
 * Reads and writes the handheld's databases through the session, around two kept maps. Listed
 * fills the first with one entry per name; Find adds sizes to an entry when asked. The second
 * holds the contents last loaded or saved, and Save compares with it to send only the changes, or
 * writes the database whole when it has nothing to compare with. Save and Remove bring both maps
 * up to date and raise the generation, which tells the owner that its memory figures are out of
 * date.
 */
#include "hotsync/stock/CDlpRamDatabases.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/stock/DlpStoreErrors.h"
#include "hotsync/stock/RecordChanges.h"
#include "palm/CPalmFileError.h"
#include "palm/EscapedText.h"

namespace {

CRamDatabaseInfo InfoOf(const SDlpDatabaseInfo& listed) {
    CRamDatabaseInfo info;
    info.m_strName = listed.m_strName;
    info.m_wAttributes = listed.m_wAttributes;
    info.m_wVersion = listed.m_wVersion;
    info.m_dwCreationDate = listed.m_dwCreationDate;
    info.m_dwModificationDate = listed.m_dwModificationDate;
    info.m_dwBackupDate = listed.m_dwBackupDate;
    info.m_dwModificationNumber = listed.m_dwModificationNumber;
    info.m_dwType = listed.m_dwType;
    info.m_dwCreator = listed.m_dwCreator;
    // The list brings no sizes. This flag is what makes Find ask the handheld instead of answering
    // from the entry.
    info.m_bSized = false;
    return info;
}

// A handheld that answers a question about one database with another is refused.
void RequireAnswerFor(const std::string& name, const std::string& answered) {
    if (answered != name) {
        throw CPalmFileError(name,
                             "the handheld answered with database " + EscapedText(answered, true));
    }
}

} // namespace

const std::map<std::string, CRamDatabaseInfo>& CDlpRamDatabases::Listed() const {
    if (m_listed) {
        return *m_listed;
    }
    std::map<std::string, CRamDatabaseInfo> listed;
    DlpStoreErrors::Reading("the database list", [&] {
        // RAM is listed before ROM, and emplace keeps the first entry of a name, so a RAM database
        // hides a ROM one of the same name.
        for (const std::uint8_t where : {DlpListFlags::kRam, DlpListFlags::kRom}) {
            for (const SDlpDatabaseInfo& db : m_session.ListDatabases(where)) {
                if (!DlpStoreErrors::IsPlainName(db.m_strName, kPalmDbNameMax)) {
                    m_problems.push_back("database \"" + EscapedText(db.m_strName) +
                                         "\": not a usable name, left out");
                } else {
                    listed.emplace(db.m_strName, InfoOf(db));
                }
            }
        }
    });
    return m_listed.emplace(std::move(listed));
}

std::vector<CRamDatabaseInfo> CDlpRamDatabases::List(std::vector<std::string>* problems) const {
    std::vector<CRamDatabaseInfo> infos;
    // Listed must run before m_problems is copied below, since reading the list is what fills it.
    for (const auto& [name, info] : Listed()) {
        infos.push_back(info);
    }
    if (problems != nullptr) {
        problems->insert(problems->end(), m_problems.begin(), m_problems.end());
    }
    return infos;
}

std::optional<CRamDatabaseInfo> CDlpRamDatabases::Find(const std::string& name) const {
    const auto& listed = Listed();
    const auto known = listed.find(name);
    if (known == listed.end()) {
        return std::nullopt;
    }
    // Sizes are asked for once per database: later calls end here until Save replaces the entry
    // with an unsized one.
    if (known->second.m_bSized) {
        return known->second;
    }
    SDlpResult found;
    DlpStoreErrors::Reading(name, [&] {
        found =
            m_session.Call(DlpCommand::kFindDb,
                           {{DlpArg::kFirst, CDlpFields()
                                                 .SetNumber("options", DlpFindOptions::kInfo |
                                                                           DlpFindOptions::kSizes)
                                                 .SetNumber("cardNo", 0)
                                                 .SetText("name", name)}});
    });
    CRamDatabaseInfo info;
    DlpStoreErrors::Reading(name, [&] {
        // As the handheld has it now: it dates the databases written to it itself.
        info = InfoOf(DatabaseInfoFromFields(found.Arg(DlpArg::kFirst).Entries("info").at(0)));
        const CDlpFields& sizes = found.Arg(DlpArg::kSecond);
        info.m_dwEntryCount = sizes.Number("recordCount");
        info.m_qwSize = sizes.Number("totalBytes");
    });
    // Checked before the entry is stored, so an answer about another database cannot end up in the
    // listing under this name.
    RequireAnswerFor(name, info.m_strName);
    info.m_bSized = true;
    return m_listed->insert_or_assign(name, info).first->second;
}

std::optional<CPalmDatabase> CDlpRamDatabases::Load(const std::string& name) const {
    if (!Listed().contains(name)) {
        return std::nullopt;
    }
    SDlpDatabaseInfo info;
    info.m_strName = name;
    std::optional<CPalmDatabase> db;
    DlpStoreErrors::Reading(name, [&] { db = m_session.ReadDatabase(info); });
    RequireAnswerFor(name, db->m_strName);
    // Kept as the state the handheld holds, against which the next Save works out its changes. The
    // caller gets its own copy and may edit it freely.
    m_contents.insert_or_assign(name, *db);
    return db;
}

void CDlpRamDatabases::WriteChanges(const CPalmDatabase& db, const SRecordChanges& changes) const {
    const std::uint8_t handle =
        m_session.OpenDb(db.m_strName, DlpOpenMode::kRead | DlpOpenMode::kWrite);
    // Only the differences are sent: with 200 records of which one was edited and one deleted,
    // this makes one WriteRecord and one DeleteRecord call.
    for (const CPalmRecord* record : changes.written) {
        m_session.WriteRecord(handle, *record);
    }
    for (const std::uint32_t id : changes.deleted) {
        m_session.DeleteRecord(handle, id);
    }
    if (changes.bSortBlock) {
        m_session.WriteSortBlock(handle, db.m_sortInfo);
    }
    // Last: a stock handheld's OrvaneDB keeps there what tells that its records are up to date.
    if (changes.bAppBlock) {
        m_session.WriteAppBlock(handle, db.m_appInfo);
    }
    m_session.CloseDb(handle);
}

void CDlpRamDatabases::Save(const CPalmDatabase& db) const {
    // Makes sure m_listed is there for the update below. It also stands outside Writing, so a list
    // that cannot be read is not reported as a failed write.
    Listed();
    const auto read = m_contents.find(db.m_strName);
    // No value means a whole write: either this database was not loaded or saved since the
    // contents were last forgotten, or RecordChangesBetween gave no set of changes for it.
    const std::optional<SRecordChanges> changes =
        read == m_contents.end() ? std::nullopt : RecordChangesBetween(read->second, db);
    // Record by record where it can be, so that a HotSync cut short leaves no database emptied.
    DlpStoreErrors::Writing(db.m_strName, [&] {
        if (changes) {
            WriteChanges(db, *changes);
        } else {
            m_session.WriteDatabase(db);
        }
    });
    // Reached only when the write did not throw, so a failed Save does not record db as what the
    // handheld holds.
    m_contents.insert_or_assign(db.m_strName, db);
    CRamDatabaseInfo written;
    written.m_strName = db.m_strName;
    written.m_bSized = false;
    // The unsized entry replaces one that may already have sizes. Without it, the Find below would
    // return the figures from before the write.
    m_listed->insert_or_assign(db.m_strName, written);
    ++m_qwGeneration;
    Find(db.m_strName); // as the handheld lists it now: it dates and numbers the change itself
}

std::optional<CDatabaseSummary> CDlpRamDatabases::Summarize(const std::string& name) const {
    if (!Listed().contains(name)) {
        return std::nullopt;
    }
    CDatabaseSummary summary;
    DlpStoreErrors::Reading(name, [&] {
        const std::uint8_t handle =
            m_session.OpenDb(name, DlpOpenMode::kRead | DlpOpenMode::kSecret);
        const SDlpResult found = m_session.FindDbByHandle(handle, DlpFindOptions::kSizes);
        const CDlpFields& sizes = found.Arg(DlpArg::kSecond);
        summary.m_dwEntryCount = sizes.Number("recordCount");
        // The block is requested only when its size is not zero; otherwise the summary's m_appInfo
        // stays as it was created.
        if (sizes.Number("appBlockSize") != 0) {
            summary.m_appInfo = m_session.ReadAppBlock(handle);
        }
        m_session.CloseDb(handle);
    });
    return summary;
}

bool CDlpRamDatabases::Remove(const std::string& name) const {
    Listed();
    bool removed = false;
    DlpStoreErrors::Writing(name, [&] { removed = m_session.DeleteDb(name); });
    // Both maps drop the name even when DeleteDb returned false, and the generation rises as well,
    // which costs at most one more reading of the memory figures. If the deletion throws, none of
    // this is reached.
    m_listed->erase(name);
    m_contents.erase(name);
    ++m_qwGeneration;
    return removed;
}
