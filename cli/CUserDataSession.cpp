#include "cli/CUserDataSession.h"

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "cli/CommandFailure.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"

namespace {

std::string DataFolderOf(const SUserDataTarget& target) {
    if (target.user.empty()) {
        return target.data.empty() || target.data.back() == '/' ? target.data : target.data + "/";
    }
    return UserDataFolderOfUser(target.user);
}

} // namespace

CUserDataSession::CUserDataSession(const SUserDataTarget& target)
    : m_strUserName(target.user), m_strDataFolder(DataFolderOf(target)) {
    try {
        m_catalog = GetFileCatalog(m_strDataFolder, false);
        m_settings = std::make_unique<COVDeskConfig>(m_strDataFolder);
    } catch (const CArchiveException& damaged) {
        ReleaseUnsaved();
        throw CCommandFailure(damaged.what());
    }
    if (m_catalog == nullptr) {
        throw CCommandFailure(CFileCatalog(m_strDataFolder).FilePath() +
                              ": cannot be read; a HotSync makes it (hotsync sync)");
    }
}

CUserDataSession::~CUserDataSession() {
    ReleaseUnsaved();
}

void CUserDataSession::ReleaseUnsaved() {
    // Batches have saved what they changed; nothing more is written here.
    if (CFileCatalog* open = FileCatalog()) {
        open->SetLoaded(false);
        ReleaseFileCatalog();
    }
}

const CFolderTree& CUserDataSession::Folders() {
    if (!m_folders) {
        try {
            m_folders = OpenFolderTreeOrFail(m_strDataFolder);
        } catch (const CArchiveException& damaged) {
            throw CCommandFailure(damaged.what());
        }
    }
    return *m_folders;
}

void CUserDataSession::SaveSettings() {
    if (!m_settings->Save()) {
        throw CCommandFailure(m_settings->FilePath() + ": cannot be written");
    }
}

void CUserDataSession::CheckCatalogSaved(bool saved) const {
    if (!saved) {
        throw CCommandFailure(m_catalog->FilePath() +
                              ": cannot be written; the changes were not saved");
    }
}
