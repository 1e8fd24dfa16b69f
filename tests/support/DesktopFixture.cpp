#include "tests/support/DesktopFixture.h"

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "desktop/users/CCurrentUserSetting.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/messagebox/CMessageBoxService.h"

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

void CDesktopFixture::WriteCatalog(const std::string& name, int count) {
    CFileCatalog* catalog = GetFileCatalog(DataFolder(name), false);
    ASSERT_NE(catalog, nullptr);
    for (int index = 0; index < count; ++index) {
        auto entry = std::make_unique<CFileEntry>();
        entry->m_dwDeviceId = static_cast<std::uint32_t>(index + 1);
        entry->m_dwSize = static_cast<std::uint32_t>(1000 + index);
        entry->m_dwCreator = 0x41424344; // 'ABCD'
        entry->m_dwType = 0x6170706C;    // 'appl'
        entry->m_dwDate = kPalmEpochOffset + 1000000000u;
        char entryName[16];
        std::snprintf(entryName, sizeof entryName, "App%05d", index);
        entry->m_strName = entryName;
        catalog->InsertIntoFolder(std::move(entry));
    }
    ReleaseFileCatalog();
}

std::uint32_t CDesktopFixture::AddFolder(const std::string& name, const std::string& folderName) {
    CFolderTree* tree = GetFolderTree(DataFolder(name), false);
    EXPECT_NE(tree, nullptr);
    const std::uint32_t id = tree == nullptr ? 0 : tree->CreateFolder(0, folderName);
    ReleaseFolderTree();
    return id;
}

void CDesktopFixture::WriteCards(const std::string& name, std::uint16_t card1Kind,
                                 std::uint16_t card2Kind) {
    COVDeskConfig record(DataFolder(name));
    record.m_wCard1Kind = card1Kind;
    record.m_wCard2Kind = card2Kind;
    record.m_dwRamTotal = 16384;
    record.m_dwRamFree = 8192 + 512;
    record.m_dwCard1Total = 65536;
    record.m_dwCard1Free = 1024;
    record.m_dwCard2Total = 131072;
    record.m_dwCard2Free = 2048;
    ASSERT_TRUE(record.Save());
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
