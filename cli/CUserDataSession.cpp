#include "cli/CUserDataSession.h"

#include "catalog/Archive.h"
#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/DataFile.h"
#include "catalog/FolderDatFormat.h"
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

std::string MissingMessage(const std::string& path) {
    return path + ": cannot be read; a HotSync makes it (hotsync sync)";
}

} // namespace

CUserDataSession::CUserDataSession(const SUserDataTarget& target)
    : m_session(DataFolderOf(target), target.user, CDesktopSession::EClose::LeaveAsSaved) {
    try {
        if (!m_session.OpenCatalog()) {
            throw CCommandFailure(MissingMessage(CFileCatalog(DataFolder()).FilePath()));
        }
        m_session.OpenSettings();
    } catch (const CArchiveException& damaged) {
        throw CCommandFailure(damaged.what());
    }
    m_session.OnFreeSpaceChanged([this](bool saved) { m_bSettingsUnsaved |= !saved; });
}

const CFolderTree& CUserDataSession::Folders() {
    try {
        if (!m_session.OpenFolders()) {
            throw CCommandFailure(MissingMessage(DataFilePath(DataFolder(), kFolderDatFileName)));
        }
    } catch (const CArchiveException& damaged) {
        throw CCommandFailure(damaged.what());
    }
    return *m_session.Folders();
}

void CUserDataSession::CheckSaved(bool catalogSaved) const {
    if (!catalogSaved) {
        throw CCommandFailure(m_session.Catalog()->FilePath() +
                              ": cannot be written; the changes were not saved");
    }
    if (m_bSettingsUnsaved) {
        throw CCommandFailure(m_session.Settings()->FilePath() + ": cannot be written");
    }
}
