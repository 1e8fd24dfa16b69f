#include "tests/storage/StorageFixture.h"

#include "palm/FourCharCode.h"
#include "platform/messagebox/CMessageBoxService.h"

int CRecordingInstalls::RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) {
    m_calls.push_back("retarget " + entry.m_strName + " from " + std::to_string(entry.m_wStorage) +
                      " to " + std::to_string(newStorage));
    return 0;
}

int CRecordingInstalls::WithdrawPendingInstall(const CFileEntry& entry) {
    m_calls.push_back("withdraw " + entry.m_strName);
    return 0;
}

StorageFixture::StorageFixture() {
    CMessageBoxService::Instance().InstallBackend(m_messages);
}

StorageFixture::~StorageFixture() {
    CMessageBoxService::Instance().InstallBackend(nullptr);
}

CFileEntry* StorageFixture::Add(const SEntrySpec& spec) {
    auto entry = std::make_unique<CFileEntry>();
    entry->m_strName = spec.name;
    entry->m_wStorage = spec.storage;
    entry->m_dwType = PalmCodeFromText(spec.type);
    entry->m_dwCreator = PalmCodeFromText(spec.creator);
    entry->m_strPath = spec.path;
    entry->m_dwFlags = spec.flags;
    entry->m_wAttributes = spec.attributes;
    entry->m_dwSize = spec.size;
    entry->m_dwFolderId = spec.folderId;
    entry->m_dwAux = spec.aux;
    return m_catalog.InsertIntoFolder(std::move(entry));
}

std::vector<CFileEntry> StorageFixture::Saved() const {
    CFileCatalog reread(m_dir.Path());
    std::vector<CFileEntry> entries;
    if (!reread.Load()) {
        return entries;
    }
    for (const CFileEntry* entry = reread.GetFirst(); entry != nullptr; entry = reread.GetNext()) {
        entries.push_back(*entry);
    }
    for (std::size_t i = 0; i < reread.DeleteListCount(); ++i) {
        entries.push_back(*reread.DeleteListAt(i));
    }
    return entries;
}

std::optional<CFileEntry> StorageFixture::SavedEntry(const std::string& name) const {
    for (const CFileEntry& entry : Saved()) {
        if (entry.m_strName == name) {
            return entry;
        }
    }
    return std::nullopt;
}
