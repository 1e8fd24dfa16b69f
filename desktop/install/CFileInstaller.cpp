#include "desktop/install/CFileInstaller.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "catalog/CFileCatalog.h"
#include "catalog/CStorageNameIndex.h"
#include "catalog/EntryFlags.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/InstallFileFilter.h"
#include "desktop/install/InstallMessages.h"
#include "desktop/install/PcFileName.h"
#include "platform/hotsync/InstallAide.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

constexpr int kNothingDone = 0;
constexpr int kHandled = 1;
constexpr int kNoUser = -1;

} // namespace

std::string InstalledEntryName(const std::string& path, int destination, bool queued,
                               std::string name) {
    if (name.empty()) {
        name = PendingInstallName(path, destination, queued);
    }
    if (destination != 0) {
        // A converter's name for a card file cannot lead out of the card's install folder.
        name = PcFileName(name.substr(0, name.find('\0')));
    }
    return name;
}

CFileInstaller::CBatch::CBatch(CFileInstaller& installer) : m_pInstaller(&installer) {
    if (m_pInstaller->m_nBatches++ == 0) {
        m_pInstaller->m_bSaved = true;
    }
}

CFileInstaller::CBatch::~CBatch() {
    End();
}

bool CFileInstaller::CBatch::End() {
    if (m_pInstaller == nullptr) {
        return true;
    }
    CFileInstaller& installer = *std::exchange(m_pInstaller, nullptr);
    if (--installer.m_nBatches == 0) {
        installer.m_names.reset();
        if (installer.m_nUnsaved > 0) {
            installer.SaveInstalls();
        }
    }
    return installer.m_bSaved;
}

CFileInstaller::CFileInstaller(const COVDeskConfigFields& settings, CPendingInstallQueue& queue,
                               IInstallDialogs& dialogs, CConverterRegistry* registry,
                               CPcLinkMap* links)
    : m_config(settings), m_strUserName(queue.UserName()), m_dialogs(dialogs),
      m_pRegistry(registry), m_pLinks(links), m_queue(queue), m_queueCopies(m_strUserName) {
    if (!m_strUserName.empty()) {
        m_queueCopies.FinishPublishing(SavedQueueNames());
    }
}

CFileInstaller::~CFileInstaller() = default;

std::function<bool(const std::string&)> CFileInstaller::SavedQueueNames() const {
    // Gathered on the first question only: most queues hold no leftover to ask about.
    auto names = std::make_shared<std::optional<std::set<std::string>>>();
    return [this, names](const std::string& name) {
        if (!*names) {
            names->emplace();
            if (CFileCatalog* catalog = FileCatalog()) {
                for (CFileEntry* entry = catalog->GetFirst(); entry != nullptr;
                     entry = catalog->GetNext()) {
                    if ((entry->m_dwFlags & OV_ENTRY_NEW) != 0 &&
                        (entry->m_dwFlags & OV_ENTRY_CONVERTED) == 0 &&
                        m_queue.TakesRamRoute(entry->m_wStorage)) {
                        (*names)->insert(PcFileName(entry->m_strPath));
                    }
                }
            }
        }
        return (*names)->contains(name);
    };
}

void CFileInstaller::NoteRecorded(bool saveNow) {
    ++m_nUnsaved;
    if (saveNow || m_nBatches == 0) {
        SaveInstalls();
    }
}

bool CFileInstaller::SaveInstalls() {
    m_nUnsaved = 0;
    // The copies are on the disk before files.dat refers to them, and in the queue only after.
    bool saved = m_queueCopies.Flush() == 0;
    if (CFileCatalog* catalog = FileCatalog()) {
        saved = catalog->Save() && saved;
    }
    saved = m_queueCopies.Publish() == 0 && saved;
    m_bSaved = m_bSaved && saved;
    return saved;
}

int CFileInstaller::InstallFiles(std::uint32_t folderId) {
    const std::optional<std::vector<std::string>> paths =
        m_dialogs.PickFiles(InstallFileFilters(m_pRegistry));
    return paths ? InstallEach(folderId, *paths) : kNothingDone;
}

int CFileInstaller::InstallEach(std::uint32_t folderId, const std::vector<std::string>& paths) {
    std::optional<CPcLinkMap::CDeferredSave> deferred;
    if (m_pLinks != nullptr) {
        deferred.emplace(*m_pLinks);
    }
    const CBatch batch(*this);
    int kept = kNothingDone;
    for (const std::string& path : paths) {
        if (const int result = InstallFile(folderId, path); result != kNothingDone) {
            kept = result;
        }
    }
    return kept;
}

int CFileInstaller::InstallFile(std::uint32_t folderId, const std::string& path) {
    m_dwFolderId = folderId;
    if (const std::optional<std::string> refusal = InstallRefusal(path)) {
        ShowMessageBox(*refusal);
        return kNothingDone;
    }
    if (!IsPalmFilePath(path)) {
        if (const int result = InstallViaConverter(path); result != kNothingDone) {
            return result;
        }
    }
    return InstallDirect(path);
}

int CFileInstaller::InstallViaConverter(const std::string& path) {
    const std::string name = PcFileName(path);
    const std::size_t dot = name.rfind('.');
    if (m_strUserName.empty() || dot == std::string::npos || m_pRegistry == nullptr) {
        return kNothingDone;
    }
    const std::string extension = name.substr(dot + 1);
    bool handled = false;
    CConverterPlugin* converter = ConverterFor(extension, handled);
    if (converter == nullptr) {
        return handled ? kHandled : kNothingDone;
    }
    return Convert(*converter, path, extension);
}

CConverterPlugin* CFileInstaller::ConverterFor(const std::string& extension, bool& handled) {
    for (;;) {
        if (CConverterPlugin* converter = m_pRegistry->FindByExtension(extension)) {
            return converter;
        }
        if (m_pRegistry->FindUninstalledFor(extension) == nullptr) {
            return nullptr;
        }
        switch (m_dialogs.AskFileInstall()) {
        case EFileInstallChoice::DirectInstall:
            return nullptr;
        case EFileInstallChoice::Cancel:
            handled = true;
            return nullptr;
        case EFileInstallChoice::ProceedWithConverter:
            break;
        }
        CConverterPlugin* chosen = m_dialogs.ChooseConverterToInstall(*m_pRegistry, extension);
        // A converter installed reloads the registry: it is looked up again.
        if (chosen == nullptr || m_pRegistry->InstallConverter(*chosen) == 0) {
            return nullptr;
        }
    }
}

int CFileInstaller::Convert(CConverterPlugin& converter, const std::string& path,
                            const std::string& extension) {
    int destination = 0;
    if (converter.ExpInstallFlag() != 0) {
        // Cancelling the choice converts for RAM.
        destination = SelectDestination(path, 0).value_or(0);
    }
    if (!ConfirmReinstall(path, destination)) {
        return kHandled;
    }
    std::string installedName;
    if (converter.RunConversion(path, m_strUserName, destination, installedName) == 0) {
        return kNothingDone; // the direct route follows
    }
    if (CFileEntry* record = RecordInstall(path, destination, converter.CreatorFor(extension),
                                           converter.TypeFor(extension), installedName)) {
        record->m_dwFlags = OV_ENTRY_NEW | OV_ENTRY_CONVERTED;
        // The converter may have queued its database already: its entry is saved at once.
        NoteRecorded(true);
    }
    return kHandled;
}

int CFileInstaller::InstallDirect(const std::string& path) {
    if (m_strUserName.empty()) {
        return kNoUser;
    }
    const std::optional<int> destination = SelectDestination(path, DirectDestinationFor(path));
    if (!destination) {
        return kNothingDone;
    }
    const auto storage = static_cast<std::uint16_t>(*destination);
    if (const std::optional<std::string> refusal =
            Routes().Refusal(path, -1, storage, "installed")) {
        ShowMessageBox(*refusal);
        return kNothingDone;
    }
    if (!ConfirmReinstall(path, *destination)) {
        return kHandled;
    }
    if (m_queue.TakesRamRoute(storage)) {
        if (!IsPalmFilePath(path)) {
            ShowMessageBox(kMsgNotForRam);
            return kNothingDone;
        }
        if (std::string why; m_queueCopies.Queue(path, &why) != 0) {
            ShowMessageBox(NotInstalledMessage(path, why));
            return kNothingDone;
        }
    }
    if (RecordInstall(path, *destination, 0, 0, {}) != nullptr) {
        Routes().Note(path, -1, storage);
    }
    NoteRecorded(false);
    return kHandled;
}

CFileEntry* CFileInstaller::RecordInstall(const std::string& path, int destination,
                                          std::uint32_t creator, std::uint32_t type,
                                          const std::string& name) {
    CFileCatalog* catalog = FileCatalog();
    if (catalog == nullptr) {
        return nullptr;
    }
    const auto storage = static_cast<std::uint16_t>(destination);
    CFileEntry* record = catalog->AddInstalledEntry(
        storage, m_dwFolderId, 0, 0, creator, type, 0, 0, 0,
        InstalledEntryName(path, destination, m_queue.TakesRamRoute(storage), name), path);
    if (record != nullptr) {
        m_wLastStorage = storage;
    }
    if (record != nullptr && m_names) {
        m_names->NoteAdded(*record);
    }
    if (record != nullptr && m_pLinks != nullptr) {
        m_pLinks->SetLink(record->m_strName, path);
    }
    return record;
}

bool CFileInstaller::IsInstalledAlready(CFileCatalog& catalog, const std::string& path,
                                        const std::optional<std::string>& database,
                                        int destination) {
    if (m_nBatches == 0) {
        return database ? catalog.IsNameOnStorage(*database, 0)
                        : catalog.IsFileInCatalog(path, 0, -1, destination);
    }
    if (!m_names) {
        m_names = std::make_unique<CStorageNameIndex>(catalog);
    }
    return database ? m_names->IsNameOnStorage(*database, 0)
                    : m_names->IsFileInCatalog(path, 0, -1, destination);
}

bool CFileInstaller::ConfirmReinstall(const std::string& path, int destination) {
    CFileCatalog* catalog = FileCatalog();
    if (catalog == nullptr) {
        return true;
    }
    // A database goes into RAM under its own name: that is the name to compare.
    const std::optional<std::string> database =
        destination == 0 ? QueuedDatabaseName(path, 0, true) : std::nullopt;
    if (!IsInstalledAlready(*catalog, path, database, destination)) {
        return true;
    }
    std::string name = database.value_or(PcFileName(path));
    if (const std::size_t dot = name.rfind('.');
        !database && destination == 0 && dot != std::string::npos) {
        name.erase(dot);
    }
    return AskYesNo(ReinstallQuestion(name, destination));
}

CPendingInstallRoutes& CFileInstaller::Routes() {
    if (!m_routes) {
        m_routes.emplace(FileCatalog(), m_queue);
    }
    return *m_routes;
}

int CFileInstaller::RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) {
    return m_queue.RetargetPendingInstall(entry, newStorage);
}

int CFileInstaller::WithdrawPendingInstall(const CFileEntry& entry) {
    return m_queue.WithdrawPendingInstall(entry);
}

bool CFileInstaller::TakesRamRoute(std::uint16_t storage) const {
    return m_queue.TakesRamRoute(storage);
}

std::vector<SMemoryLine> CFileInstaller::MemoryLines() const {
    std::vector<SMemoryLine> lines{{"RAM", 0}, {m_config.m_strCard1Name, 1}};
    if (m_config.m_wCard2Kind != kCardKindNone) {
        lines.push_back({m_config.m_strCard2Name, 2});
    }
    return lines;
}

int CFileInstaller::DirectDestinationFor(const std::string& path) const {
    if (IsPalmFilePath(path)) {
        return 0;
    }
    for (const SMemoryLine& line : MemoryLines()) {
        if (!m_queue.TakesRamRoute(static_cast<std::uint16_t>(line.m_nMemory))) {
            return line.m_nMemory;
        }
    }
    return 0;
}

std::optional<int> CFileInstaller::SelectDestination(const std::string& path, int preselected) {
    if (m_config.m_wCard1Kind == kCardKindNone) {
        return 0;
    }
    return m_dialogs.SelectMemory(MemoryLines(), path, preselected);
}
