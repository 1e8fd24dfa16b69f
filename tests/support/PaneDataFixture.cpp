#include "tests/support/PaneDataFixture.h"

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"

CPaneDataFixture::CPaneDataFixture() {
    CMessageBoxService::Instance().InstallBackend(m_messages);
    CFolderTree* tree = GetFolderTree(m_dir.Path(), true);
    m_work = tree->CreateFolder(0, "Work");
    m_games = tree->CreateFolder(0, "Games");
    m_reports = tree->CreateFolder(m_work, "Reports");
    m_archive = tree->CreateFolder(m_work, "Archive");
    GetFileCatalog(m_dir.Path(), true);
    AddEntry(m_games, "Chess", 3000, "appl", 0, 0x0100);
    AddEntry(m_work, "Zeta", 2048, "appl");
    AddEntry(m_work, "alpha", 1023, "BDOC", 1);
    AddEntry(m_work, "Mid", 5000, "DATA");
    AddEntry(m_reports, "Report", 100, "BDOC", 2);
    AddEntry(0, "Loose", 0, "appl");
}

CPaneDataFixture::~CPaneDataFixture() {
    if (FileCatalog() != nullptr) {
        ReleaseFileCatalog();
    }
    if (FolderTree() != nullptr) {
        ReleaseFolderTree();
    }
    CMessageBoxService::Instance().InstallBackend(nullptr);
}

CFileEntry* CPaneDataFixture::AddEntry(std::uint32_t folderId, const std::string& name,
                                       std::uint32_t size, const std::string& type,
                                       std::uint16_t storage, std::uint16_t attributes) {
    auto entry = std::make_unique<CFileEntry>();
    entry->m_dwFolderId = folderId;
    entry->m_strName = name;
    entry->m_dwSize = size;
    entry->m_dwType = PalmCodeFromText(type);
    entry->m_dwCreator = PalmCode("tEst");
    entry->m_wStorage = storage;
    entry->m_wAttributes = attributes;
    entry->m_dwDate = kPalmEpochOffset + 1'000'000'000u;
    return FileCatalog()->InsertIntoFolder(std::move(entry));
}

CFileEntry* CPaneDataFixture::Entry(const std::string& name) const {
    for (CFileEntry* entry = FileCatalog()->GetFirst(); entry != nullptr;
         entry = FileCatalog()->GetNext()) {
        if (entry->m_strName == name) {
            return entry;
        }
    }
    return nullptr;
}
