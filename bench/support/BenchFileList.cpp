/*
 * Generates a large one-folder catalog and hosts a desktop session that answers a file list's
 * questions, with an SD card set up in its settings.
 */
#include "bench/support/BenchFileList.h"

#include <memory>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "desktop/session/CDesktopSession.h"
#include "palm/FourCharCode.h"

CBenchHost::CBenchHost(std::string folder, int storage)
    : m_session(std::make_unique<CDesktopSession>(std::move(folder), std::string(),
                                                  CDesktopSession::EClose::LeaveAsSaved)),
      m_nStorage(storage) {
    m_session->OpenCatalog();
    m_session->OpenFolders();
    m_session->OpenSettings();
    m_session->Settings()->m_wCard1Kind = kCardKindSd;
    m_session->Settings()->m_strCard1Name = "SD Card";
}

// Defaulted here because the header only forward-declares the session type, which the unique_ptr
// needs complete to delete it.
CBenchHost::~CBenchHost() = default;

void CBenchHost::Release() {
    // Session() dereferences this pointer, so it must not be called afterwards.
    m_session.reset();
}

std::uint32_t FillCatalog(const std::string& folder, int entries) {
    CFolderTree* tree = GetFolderTree(folder, true);
    const std::uint32_t folderId = tree->CreateFolder(0, "Big");
    CFileCatalog* catalog = GetFileCatalog(folder, true);
    for (int i = 0; i < entries; ++i) {
        auto entry = std::make_unique<CFileEntry>();
        // Starting at 100000 keeps the names six digits long up to 900,000 entries, so text order
        // matches creation order.
        entry->m_strName = "File " + std::to_string(100000 + i);
        entry->m_dwFolderId = folderId;
        // Even entries get storage 0, odd ones card 1.
        entry->m_wStorage = static_cast<std::uint16_t>(i % 2);
        entry->m_dwType = PalmCode("appl");
        entry->m_dwSize = static_cast<std::uint32_t>(i * 37);
        entry->m_dwDate = kPalmEpochOffset + static_cast<std::uint32_t>(i) * 600;
        catalog->InsertIntoFolder(std::move(entry));
    }
    return folderId;
}
