#include "desktop/frame/CCsvExportCommand.h"

#include <system_error>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileListCsv.h"
#include "platform/messagebox/CMessageBoxService.h"

bool CCsvExportCommand::Run(const FileChooser& chooseFile) const {
    CFileCatalog* catalog = FileCatalog();
    if (catalog == nullptr) {
        ShowMessageBox(kMsgProblemAccessingFileList);
        return false;
    }
    const std::optional<std::string> path = chooseFile();
    if (!path) {
        return false;
    }
    try {
        CFileListCsv(m_strCard1Name, m_strCard2Name).Write(*catalog, *path);
        return true;
    } catch (const std::system_error& error) {
        ShowMessageBox(std::string("The file list could not be exported: ") + error.what());
        return false;
    }
}
