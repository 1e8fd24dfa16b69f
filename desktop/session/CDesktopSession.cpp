#include "desktop/session/CDesktopSession.h"

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/storage/CEntryDeleter.h"
#include "desktop/storage/CStorageMover.h"

CDesktopSession::CDesktopSession(std::string userDataFolder, std::string userName, EClose close)
    : m_strDataFolder(std::move(userDataFolder)), m_close(close), m_queue(std::move(userName)) {}

CDesktopSession::~CDesktopSession() {
    const bool writeBack = m_close == EClose::WriteBack;
    if (m_catalog != nullptr) {
        m_catalog->SetLoaded(m_catalog->IsLoaded() && writeBack);
        ReleaseFileCatalog();
    }
    if (m_folders != nullptr) {
        m_folders->SetLoaded(m_folders->IsLoaded() && writeBack);
        ReleaseFolderTree();
    }
    if (m_links != nullptr) {
        ReleasePcLinkMap();
    }
}

bool CDesktopSession::OpenCatalog() {
    if (m_catalog == nullptr) {
        m_catalog = GetFileCatalog(m_strDataFolder, false);
    }
    return m_catalog != nullptr;
}

bool CDesktopSession::OpenFolders() {
    if (m_folders == nullptr) {
        m_folders = GetFolderTree(m_strDataFolder, false);
    }
    return m_folders != nullptr;
}

void CDesktopSession::OpenSettings() {
    m_settings.reset();
    m_settings = std::make_unique<COVDeskConfig>(m_strDataFolder);
    m_queue.SetCard1Kind(m_settings->m_wCard1Kind);
}

CPcLinkMap& CDesktopSession::Links() {
    if (m_links == nullptr) {
        m_links = &GetPcLinkMap(m_strDataFolder);
    }
    return *m_links;
}

std::uint16_t CDesktopSession::CardKind(int slot) const {
    if (m_settings == nullptr || (slot != 1 && slot != 2)) {
        return kCardKindNone;
    }
    return slot == 1 ? m_settings->m_wCard1Kind : m_settings->m_wCard2Kind;
}

std::string CDesktopSession::CardName(int slot) const {
    if (m_settings == nullptr || (slot != 1 && slot != 2)) {
        return CardDisplayName(kCardKindNone);
    }
    return slot == 1 ? m_settings->m_strCard1Name : m_settings->m_strCard2Name;
}

template <typename Batch>
SBatchResult CDesktopSession::RunMoves(Batch&& batch) {
    if (m_catalog == nullptr) {
        return {};
    }
    CStorageMover mover(*m_catalog, m_queue, [this](std::uint32_t bytes, bool toRam, int card) {
        AdjustFreeSpace(bytes, toRam, card);
    });
    SBatchResult result = batch(mover);
    if (!result.renamed.empty()) {
        Links().FollowRenames(result.renamed);
    }
    return result;
}

SBatchResult CDesktopSession::MoveToRam(const std::vector<CFileEntry*>& entries) {
    return RunMoves([&](CStorageMover& mover) { return mover.MoveToRam(entries); });
}

SBatchResult CDesktopSession::MoveToCard(const std::vector<CFileEntry*>& entries,
                                         std::uint16_t card) {
    return RunMoves([&](CStorageMover& mover) { return mover.MoveToCard(entries, card); });
}

SBatchResult CDesktopSession::MoveFolderFiles(std::uint32_t folderId, std::uint16_t storage,
                                              CListFilter& filter) {
    return RunMoves(
        [&](CStorageMover& mover) { return mover.MoveFolderFiles(folderId, storage, filter); });
}

SBatchResult CDesktopSession::Delete(const std::vector<CFileEntry*>& entries,
                                     EDeleteChoice choice) {
    if (m_catalog == nullptr) {
        return {};
    }
    return CEntryDeleter(*m_catalog, m_queue).Delete(entries, choice);
}

std::unique_ptr<CFileInstaller> CDesktopSession::Installer(IInstallDialogs& dialogs,
                                                           CConverterRegistry* registry) {
    // A record that could not be read leaves the installer without a card: everything goes to
    // RAM.
    const COVDeskConfigFields cards = m_settings ? *m_settings : COVDeskConfigFields{};
    return std::make_unique<CFileInstaller>(cards, m_queue, dialogs, registry, &Links());
}

std::vector<std::uint32_t> CDesktopSession::DeleteFolder(std::uint32_t folderId) {
    std::vector<std::uint32_t> removed;
    if (m_folders == nullptr || !m_folders->DeleteFolder(folderId, removed)) {
        return removed;
    }
    if (m_catalog != nullptr) {
        for (const std::uint32_t id : removed) {
            m_catalog->UnfileFolder(id);
        }
    }
    return removed;
}

void CDesktopSession::FileEntries(std::uint32_t folderId, const std::vector<CFileEntry*>& entries) {
    if (m_catalog == nullptr) {
        return;
    }
    bool refiled = false;
    for (CFileEntry* entry : entries) {
        refiled = m_catalog->Refile(folderId, entry) || refiled;
    }
    if (refiled) {
        m_catalog->Save();
    }
}

void CDesktopSession::AdjustFreeSpace(std::uint32_t bytes, bool toRam, int card) {
    if (m_settings == nullptr) {
        return;
    }
    ::AdjustFreeSpace(*m_settings, bytes, toRam, card);
    const bool saved = m_settings->Save();
    if (m_onFreeSpaceChanged) {
        m_onFreeSpaceChanged(saved);
    }
}
