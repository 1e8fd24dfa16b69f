#include "cli/DataFolderOption.h"

#include "cli/CommandFailure.h"
#include "platform/hotsync/HotSyncUserData.h"

std::string UserDataFolderOfUser(const std::string& userName) {
    std::string folder;
    if (GetHotSyncUserFolderPathByName(userName, folder) < 0) {
        throw CCommandFailure("no HotSync user is named " + userName + " (hotsync user list)");
    }
    return UserDataFolderIn(folder);
}

std::shared_ptr<CDataFolderOption> CDataFolderOption::AddTo(CLI::App& command,
                                                            const std::string& holds) {
    auto option = std::make_shared<CDataFolderOption>();
    auto* data = command.add_option("--data", option->m_strData,
                                    "the user data folder (holds " + holds + ")");
    auto* user = command.add_option("--user", option->m_strUser,
                                    "the HotSync user whose data folder to use, instead of --data");
    data->excludes(user);
    return option;
}

std::string CDataFolderOption::Folder() const {
    if (!m_strData.empty()) {
        return m_strData;
    }
    if (m_strUser.empty()) {
        throw CCommandFailure("--data DIR or --user NAME is required", 2);
    }
    return UserDataFolderOfUser(m_strUser);
}
