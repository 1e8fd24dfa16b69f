#include "catalog/CFileListCsv.h"

#include <utility>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileEntry.h"
#include "catalog/EntryText.h"
#include "palm/EscapedText.h"
#include "palm/FourCharCode.h"
#include "platform/files/AtomicFile.h"

namespace {

// What a spreadsheet takes for the start of a formula when a field begins with it.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

void AppendField(std::string& line, std::string_view value) {
    if (!line.empty()) {
        line += ',';
    }
    line += '"';
    if (!value.empty() && kFormulaStarts.find(value.front()) != std::string_view::npos) {
        line += '\'';
    }
    for (const char c : EscapedText(value)) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

} // namespace

CFileListCsv::CFileListCsv(std::string card1Name, std::string card2Name)
    : m_strCard1Name(std::move(card1Name)), m_strCard2Name(std::move(card2Name)) {}

std::string CFileListCsv::Line(const CFileEntry& entry) const {
    std::string line;
    AppendField(line, entry.m_strName);
    // A pending install's size and date are the handheld's, known after the HotSync.
    AppendField(line, HasHandheldFigures(entry) ? std::to_string(entry.m_dwSize) : std::string());
    AppendField(line, ShownDateText(entry));
    AppendField(line, StorageText(entry.m_wStorage, m_strCard1Name, m_strCard2Name));
    AppendField(line, PalmCodeString(entry.m_dwCreator));
    AppendField(line, PalmCodeString(entry.m_dwType));
    AppendField(line, entry.m_strPath);
    line += "\r\n";
    return line;
}

std::string CFileListCsv::Text(CFileCatalog& catalog) const {
    std::string text(kHeader);
    for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
         entry = catalog.GetNext()) {
        text += Line(*entry);
    }
    return text;
}

void CFileListCsv::Write(CFileCatalog& catalog, const std::string& path) const {
    // An export is a document of the user's, readable as any file they save.
    SaveUserFile(path, Text(catalog), 0644);
}
