#include "tests/desktop/DesktopFixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "desktop/CCurrentUserSetting.h"
#include "platform/HotSyncUserData.h"
#include "platform/MessageBoxService.h"

std::optional<CHotSyncUser>
CScriptedUserChooser::ChooseUser(const std::vector<CHotSyncUser>& users) {
    m_offers.push_back(users);
    if (m_picks.empty()) {
        return std::nullopt;
    }
    const std::string pick = m_picks.front();
    m_picks.erase(m_picks.begin());
    for (const CHotSyncUser& user : users) {
        if (user.m_strName == pick) {
            return user;
        }
    }
    return std::nullopt;
}

CDesktopFixture::CDesktopFixture() : m_boxes(std::make_shared<CScriptedMessageBox>()) {
    m_previousBackend = CMessageBoxService::Instance().InstallBackend(m_boxes);
}

CDesktopFixture::~CDesktopFixture() {
    ReleaseFileCatalog();
    ReleaseFolderTree();
    CMessageBoxService::Instance().InstallBackend(m_previousBackend);
}

void CDesktopFixture::AddUser(const std::string& name, std::uint32_t id, bool synchronised) {
    std::string error;
    ASSERT_GE(AddHotSyncUser(name, id, &error), 0) << error;
    if (!synchronised) {
        return;
    }
    const std::string folder = DataFolder(name);
    std::filesystem::create_directories(folder);
    ASSERT_NE(GetFileCatalog(folder, true), nullptr);
    ReleaseFileCatalog();
    ASSERT_NE(GetFolderTree(folder, true), nullptr);
    ReleaseFolderTree();
}

std::string CDesktopFixture::DataFolder(const std::string& name) const {
    std::uint32_t id = 0;
    std::string path;
    if (FindHotSyncUserByName(name, id) < 0 || GetHotSyncUserFolderPath(id, path) < 0) {
        return {};
    }
    return path + "Orvane/";
}

void CDesktopFixture::StoreCurrentUser(const std::string& name, std::uint32_t id) {
    CCurrentUserSetting setting;
    ASSERT_TRUE(setting.SetCurrentUser({name, id}));
}
