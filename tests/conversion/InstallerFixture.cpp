/*
 * Builds a HotSync user with a data folder and an open catalog, then hands tests a file installer
 * wired to that user's settings, queue, registry and link map. SetCards() writes the card kinds to
 * disk and Installer() reads them back, so the cards must be set before the installer is made. The
 * catalog opened by the constructor is the one Entries() walks.
 */
#include "tests/conversion/InstallerFixture.h"

#include <algorithm>
#include <filesystem>

#include "catalog/CFileCatalog.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/hotsync/InstallAide.h"

CInstallerFixture::CInstallerFixture() {
    EXPECT_EQ(AddHotSyncUser(kUser, 4242), 0);
    EXPECT_EQ(GetHotSyncUserFolderPathByName(kUser, m_strUserFolder), 0);
    m_strDataFolder = m_strUserFolder + "Orvane/";
    std::filesystem::create_directories(m_strDataFolder);
    EXPECT_NE(GetFileCatalog(m_strDataFolder, true), nullptr);
}

CInstallerFixture::~CInstallerFixture() {
    // The installer was given the queue, the link map and the registry, so it goes before them;
    // the catalog is released last.
    m_installer.reset();
    m_queue.reset();
    m_links.reset();
    m_registry.reset();
    ReleaseFileCatalog();
}

void CInstallerFixture::SetCards(std::uint16_t card1Kind, std::uint16_t card2Kind) const {
    COVDeskConfig settings(m_strDataFolder);
    settings.m_wCard1Kind = card1Kind;
    settings.m_wCard2Kind = card2Kind;
    settings.m_strCard1Name = CardDisplayName(card1Kind);
    settings.m_strCard2Name = CardDisplayName(card2Kind);
    ASSERT_TRUE(settings.Save());
}

std::string CInstallerFixture::PcFile(const std::string& relativePath) const {
    const std::string path = m_home.Path() + "/pc/" + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, {'P', 'C', 0, 1});
    return path;
}

CFileInstaller& CInstallerFixture::Installer(const std::string& userName) {
    // Another call replaces all four objects, so a reference returned earlier must not be used
    // after it.
    m_registry = std::make_unique<CConverterRegistry>();
    m_links = std::make_unique<CPcLinkMap>(m_strDataFolder);
    const COVDeskConfig settings(m_strDataFolder);
    m_queue = std::make_unique<CPendingInstallQueue>(userName, settings.m_wCard1Kind);
    m_installer = std::make_unique<CFileInstaller>(settings, *m_queue, m_dialogs, m_registry.get(),
                                                   m_links.get());
    return *m_installer;
}

std::vector<CFileEntry> CInstallerFixture::Entries() const {
    std::vector<CFileEntry> entries;
    CFileCatalog* catalog = FileCatalog();
    // The catalog itself keeps the walk's position, so no second walk may start inside this loop.
    for (CFileEntry* entry = catalog->GetFirst(); entry != nullptr; entry = catalog->GetNext()) {
        entries.push_back(*entry);
    }
    return entries;
}

std::vector<std::string> CInstallerFixture::Queued() const {
    std::vector<std::string> names;
    const std::string queue = m_strUserFolder + kInstallQueueFolderName;
    // Without a queue folder the result is empty. The directory's order is unspecified, hence the
    // sort.
    if (std::filesystem::is_directory(queue)) {
        for (const auto& file : std::filesystem::directory_iterator(queue)) {
            names.push_back(file.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
