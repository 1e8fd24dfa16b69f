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

// Whether the entry carries the name (or card path) in the word, without regard to case.
bool IsNamed(const CFileEntry& entry, const std::string& word) {
    return EqualsNoCase(entry.m_strName, word) ||
           (!entry.IsInRam() && EqualsNoCase(entry.m_strPath, word));
}

// The one entry among the candidates of a word.
CFileEntry* OnlyCandidate(const std::string& word, const std::vector<CFileEntry*>& found) {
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

// The entry one word names, found in one walk of the catalog: the entries with that entry id,
// else those with that name or card path.
CFileEntry* EntryOfWord(CFileCatalog& catalog, const std::string& word) {
    std::uint32_t id = 0;
    const bool numeric = IsEntryId(word, id);
    std::vector<CFileEntry*> byId;
    std::vector<CFileEntry*> byName;
    for (CFileEntry* entry = catalog.GetFirst(); entry != nullptr; entry = catalog.GetNext()) {
        if (numeric && entry->m_dwEntryId == id) {
            byId.push_back(entry);
        } else if (byId.empty() && IsNamed(*entry, word)) {
            byName.push_back(entry);
        }
    }
    return OnlyCandidate(word, byId.empty() ? byName : byId);
}

// The filed entries by entry id and by name (and card path), found in one pass: for many words.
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
        return OnlyCandidate(word, Candidates(word));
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
    if (words.size() == 1) {
        return {EntryOfWord(catalog, words.front())};
    }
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
