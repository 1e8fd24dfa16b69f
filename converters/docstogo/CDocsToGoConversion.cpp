#include "converters/docstogo/CDocsToGoConversion.h"

#include <filesystem>
#include <stdexcept>

#include "converters/common/CConvertedDatabase.h"
#include "converters/common/CInstallQueueWriter.h"
#include "platform/registry/NameCompare.h"
#include "plugins/common/PcPathText.h"
#include "plugins/dtg/DocsToGoFormats.h"

std::string CDocsToGoConversion::DatabaseNameFor(const std::string& pcPath) {
    const std::string fileName = FileNameOf(pcPath);
    const std::size_t dot = fileName.find('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

CDocsToGoConversion::SOutcome CDocsToGoConversion::Convert(const std::string& pcPath,
                                                           const std::string& userName) {
    const std::string extension = ExtensionAfterLastDot(FileNameOf(pcPath)).value_or("");
    const CExtensionTable::SRow* row = DocsToGo::Extensions().Find(extension);
    if (row == nullptr) {
        return {false, "Documents To Go does not convert this kind of file"};
    }
    if (userName.empty()) {
        return {false, "no HotSync user to install the document for"};
    }
    const bool text = NamesEqualNoCase(extension, "txt") || NamesEqualNoCase(extension, "csv");
    try {
        const CPalmDatabase db = CConvertedDatabase::Make(
            pcPath, DatabaseNameFor(pcPath), row->m_dwCreator, row->m_dwType,
            text ? EConvertedContent::Text : EConvertedContent::Bytes);
        const std::string problem = CInstallQueueWriter::Queue(db, userName);
        if (!problem.empty()) {
            return {false, problem};
        }
        return {true, "Converted " + pcPath + " to \"" + db.m_strName + "\" for " + userName};
    } catch (const std::runtime_error& error) {
        return {false, error.what()};
    }
}
