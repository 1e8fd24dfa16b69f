#include "cli/EntryWords.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "catalog/CFileCatalog.h"
#include "catalog/TextCompare.h"
#include "cli/CommandFailure.h"
#include "palm/EscapedText.h"

namespace {

constexpr int kBadWord = 2;

bool IsEntryId(const std::string& word, std::uint32_t& id) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, id);
    return !word.empty() && error == std::errc() && stop == end && id != 0;
}

std::string Place(const CFileEntry& entry) {
    if (entry.IsInRam()) {
        return TerminalName(entry.m_strName) + " in RAM";
    }
    return TerminalName(entry.m_strPath.empty() ? entry.m_strName : entry.m_strPath) + " on card " +
           std::to_string(entry.m_wStorage);
}

// The filed entries by entry id and by name (and card path), found in one pass.
class CEntryLookup {
public:
    explicit CEntryLookup(CFileCatalog& catalog) {
        for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
            if (entry->m_dwEntryId != 0) {
                m_byId[entry->m_dwEntryId].push_back(entry);
            }
            m_byName[FoldedNoCase(entry->m_strName)].push_back(entry);
            if (!entry->IsInRam() && !EqualsNoCase(entry->m_strPath, entry->m_strName)) {
                m_byName[FoldedNoCase(entry->m_strPath)].push_back(entry);
            }
        }
    }

    // The one entry the word names.
    CFileEntry* EntryOf(const std::string& word) const {
        const std::vector<CFileEntry*> found = Candidates(word);
        if (found.empty()) {
            throw CCommandFailure("no file in the catalog is named or numbered \"" +
                                      TerminalName(word) + "\" (orvane list shows them)",
                                  kBadWord);
        }
        if (found.size() > 1) {
            std::string places;
            for (const CFileEntry* entry : found) {
                places += (places.empty() ? "" : "; ") + Place(*entry);
            }
            throw CCommandFailure("\"" + TerminalName(word) + "\" names " +
                                      std::to_string(found.size()) + " files (" + places +
                                      "); give a card file's path or an entry id",
                                  kBadWord);
        }
        return found.front();
    }

private:
    std::vector<CFileEntry*> Candidates(const std::string& word) const {
        std::uint32_t id = 0;
        if (IsEntryId(word, id)) {
            if (const auto byId = m_byId.find(id); byId != m_byId.end()) {
                return byId->second;
            }
        }
        const auto byName = m_byName.find(FoldedNoCase(word));
        return byName == m_byName.end() ? std::vector<CFileEntry*>{} : byName->second;
    }

    std::unordered_map<std::uint32_t, std::vector<CFileEntry*>> m_byId;
    std::unordered_map<std::string, std::vector<CFileEntry*>> m_byName;
};

} // namespace

std::vector<CFileEntry*> EntriesOfWords(CFileCatalog& catalog,
                                        const std::vector<std::string>& words) {
    const CEntryLookup lookup(catalog);
    std::vector<CFileEntry*> entries;
    std::unordered_set<const CFileEntry*> taken;
    for (const std::string& word : words) {
        CFileEntry* entry = lookup.EntryOf(word);
        if (taken.insert(entry).second) {
            entries.push_back(entry);
        }
    }
    return entries;
}
