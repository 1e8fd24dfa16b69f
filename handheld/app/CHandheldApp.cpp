#include "handheld/app/CHandheldApp.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "handheld-interface/CFileRequestBlock.h"
#include "handheld-interface/CIconRequestBlock.h"
#include "handheld/app/AppDatabases.h"
#include "handheld/app/CDevicePrefs.h"
#include "handheld/app/CFileMover.h"
#include "handheld/app/CFileScanner.h"
#include "handheld/app/CHandheldFolders.h"
#include "handheld/app/CIconExporter.h"
#include "handheld/app/COrvaneCatalog.h"
#include "handheld/pdb/CDeviceWriteError.h"
#include "palm/CPalmFileError.h"

namespace {

[[noreturn]] void NotFound(const std::string& what) {
    throw CAppRefusal(AppResultCode::kNotFound, what);
}

COrvaneRecord GetOrRefuse(const COrvaneCatalog& catalog, std::uint32_t deviceId) {
    std::optional<COrvaneRecord> file = catalog.Get(deviceId);
    if (!file) {
        NotFound("no file with id " + std::to_string(deviceId));
    }
    return std::move(*file);
}

// A file error as the request's result: a write that failed is a failure of the HotSync.
CAppResult FailureOf(const CPalmFileError& error) {
    CAppResult result(AppResultCode::kFailed, error.what());
    result.m_bWriteFailed = dynamic_cast<const CDeviceWriteError*>(&error) != nullptr;
    return result;
}

std::string LastPart(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

CHandheldApp::CHandheldApp(const IHandheldStores& device)
    : m_device(device), m_cardInstall(device) {}

CAppResult CHandheldApp::Run(const std::function<void()>& operation, bool refreshPrefs) {
    CAppResult result;
    try {
        operation();
    } catch (const CAppRefusal& refusal) {
        result = {refusal.Code(), refusal.what()};
    } catch (const CPalmFileError& error) {
        result = FailureOf(error);
        m_bFilesKnown = false; // a change cut short may have left files OrvaneDB does not show
    } catch (const std::length_error& error) {
        result = {AppResultCode::kFailed, error.what()};
        m_bFilesKnown = false;
    }
    result.m_leftOut = std::exchange(m_leftOut, {});
    if (!refreshPrefs) {
        return result;
    }
    if (m_device.IsHeld()) {
        m_bPrefsDue = true; // written with OrvaneDB when the HotSync looks at the databases
        return result;
    }
    try {
        CDevicePrefs(m_device).Update();
    } catch (const CPalmFileError& error) {
        if (result.Ok()) {
            result = FailureOf(error);
        }
    }
    return result;
}

COrvaneCatalog& CHandheldApp::Catalog() const {
    if (!m_catalog || !m_device.IsHeld()) {
        ForgetCatalog();
        m_catalog.emplace(m_device.Ram()); // a device not held may have changed meanwhile
    }
    return *m_catalog;
}

void CHandheldApp::ForgetCatalog() const {
    if (m_catalog) {
        m_decodedEarlier += m_catalog->RecordsDecoded();
        m_catalog.reset();
    }
}

std::uint64_t CHandheldApp::RecordsDecoded() const {
    return m_decodedEarlier + (m_catalog ? m_catalog->RecordsDecoded() : 0);
}

void CHandheldApp::SaveCatalog(COrvaneCatalog& catalog) const {
    if (!m_device.IsHeld()) {
        catalog.Save();
    }
}

void CHandheldApp::Reconcile(COrvaneCatalog& catalog, std::vector<std::string>* damaged) {
    const auto known = [&catalog](std::uint16_t storage, const std::string& key) {
        const std::optional<std::uint32_t> id = catalog.FindFile(storage, key);
        return id ? catalog.Get(*id) : std::nullopt;
    };
    for (const COrvaneRecord& file :
         catalog.Reconcile(CFileScanner(m_device).Scan(damaged, known))) {
        NoteLeftOut(file);
    }
    m_bFilesKnown = m_device.IsHeld();
    m_bRescanDue = false;
}

void CHandheldApp::RescanAfterAdding() {
    if (m_device.IsHeld()) {
        m_bRescanDue = true;
        m_bFilesKnown = false;
    } else {
        Rescan();
    }
}

void CHandheldApp::NoteLeftOut(const COrvaneRecord& file) {
    m_leftOut.push_back(file.m_wStorage == 0
                            ? file.m_strName
                            : file.m_strPath + " on card " + std::to_string(file.m_wStorage));
}

void CHandheldApp::ReconcileUnlessKnown(COrvaneCatalog& catalog) {
    if (!m_bFilesKnown) {
        Reconcile(catalog);
    }
}

CAppResult CHandheldApp::WriteBack() {
    CAppResult result;
    try {
        if (m_bRescanDue) {
            Reconcile(Catalog());
        }
        if (m_catalog) {
            if (m_device.ReadsRecordByRecord()) {
                // Files left out of a full catalog must be looked for again next time.
                const bool complete = m_bFilesKnown && m_catalog->HasRoom();
                m_catalog->SetFingerprint(
                    complete ? std::optional(CFileScanner(m_device).Fingerprint()) : std::nullopt);
            }
            m_catalog->Save();
        }
        if (m_iconTemp) {
            m_device.Ram().Save(*std::exchange(m_iconTemp, std::nullopt));
        }
        if (std::exchange(m_bPrefsDue, false)) {
            CDevicePrefs(m_device).Update();
        }
        m_device.FlushWrites(); // the end of a run of requests
    } catch (const CPalmFileError& error) {
        result = {AppResultCode::kFailed, error.what()};
    }
    result.m_leftOut = std::exchange(m_leftOut, {}); // by a rescan after files were added
    ForgetCatalog();                                 // the Sync Manager may change OrvaneDB next
    m_bFilesKnown = false;                           // and a conduit the other databases
    return result;
}

CAppResult CHandheldApp::CallRemote(std::uint16_t action, std::span<const std::uint8_t> params) {
    try {
        switch (action) {
        case AppAction::kFileScan:
            return FileScan();
        case AppAction::kFolderInit:
            return FolderInit();
        case AppAction::kInstallCardFilesVfs:
            return InstallCardChunk(CCardChunkBlock::Parse(params));
        case AppAction::kExportIcons: {
            CAppResult last;
            for (std::uint32_t creator : CIconRequestBlock::Parse(params).m_creators) {
                last = ExportIcons(creator);
            }
            return last;
        }
        default:
            break;
        }
        if (action < AppAction::kMoveFiles || action > AppAction::kInstallCardFilesHsFlash) {
            return {AppResultCode::kFailed, "unknown action " + std::to_string(action)};
        }
        const CFileRequestBlock request = CFileRequestBlock::Parse(params);
        switch (action) {
        case AppAction::kMoveFiles:
            return MoveFile(request.m_dwDeviceId, request.m_wStorage, request.m_dwFolderId);
        case AppAction::kUpdateInstalledFiles:
            return FileInstalled(request.m_wStorage, request.m_dwFolderId, request.m_strName);
        case AppAction::kDeleteFiles:
            return DeleteFile(request.m_dwDeviceId);
        default:
            return PlaceHsFlashInstall(request.m_wStorage, request.m_dwFolderId, request.m_strName);
        }
    } catch (const CPalmFileError& error) {
        return {AppResultCode::kFailed, error.what()};
    }
}

CAppResult CHandheldApp::FileScan() {
    std::vector<std::string> damaged;
    CAppResult result = Run([&] {
        CHandheldFolders folders(m_device.Ram());
        folders.Save();
        damaged = Rescan();
    });
    for (const std::string& problem : damaged) {
        result.m_notes.push_back("Damaged database left out of the file catalog: " + problem);
    }
    return result;
}

bool CHandheldApp::ListedAsCatalogued(std::vector<std::string>& damaged) const {
    if (!m_device.ReadsRecordByRecord() || m_catalog) {
        return false;
    }
    const std::optional<CDatabaseSummary> summary = m_device.Ram().Summarize(OrvaneApp::kOrvaneDb);
    return summary && COrvaneCatalog::Lists(*summary, CFileScanner(m_device).Fingerprint(&damaged));
}

std::vector<std::string> CHandheldApp::Rescan() {
    std::vector<std::string> damaged;
    if (ListedAsCatalogued(damaged)) {
        m_bFilesKnown = true; // read when a request needs it
        m_bRescanDue = false;
        return damaged;
    }
    damaged.clear();
    COrvaneCatalog& catalog = Catalog();
    Reconcile(catalog, &damaged);
    SaveCatalog(catalog);
    return damaged;
}

CAppResult CHandheldApp::FolderInit() {
    return Run([&] { CHandheldFolders(m_device.Ram()).Save(); });
}

void CHandheldApp::SetFolder(std::uint32_t deviceId, std::uint32_t folderId) {
    COrvaneCatalog& catalog = Catalog();
    COrvaneRecord file = GetOrRefuse(catalog, deviceId);
    file.m_dwFolderId = folderId;
    catalog.Put(deviceId, file);
    SaveCatalog(catalog);
}

void CHandheldApp::MoveAndFile(COrvaneCatalog& catalog, std::uint32_t id, const COrvaneRecord& file,
                               std::uint16_t storage, std::uint32_t folderId) const {
    COrvaneRecord moved = CFileMover(m_device).Move(file, storage);
    moved.m_dwEntryId = file.m_dwEntryId;
    moved.m_dwFolderId = folderId;
    catalog.Put(id, moved);
    // Marked even when the file was where it was asked to go (moves that came back to it):
    // the desktop dropped its entry when it sent the request and reads the record back.
    catalog.MarkModified(id);
    SaveCatalog(catalog);
}

void CHandheldApp::ReportBackWhenRefused(std::uint32_t id, const COrvaneRecord& kept,
                                         const std::function<void()>& request) const {
    try {
        request();
    } catch (...) {
        const std::exception_ptr refusal = std::current_exception();
        COrvaneCatalog& catalog = Catalog();
        catalog.Put(id, kept);
        catalog.MarkModified(id);
        SaveCatalog(catalog);
        std::rethrow_exception(refusal);
    }
}

CAppResult CHandheldApp::MoveFile(std::uint32_t deviceId, std::uint16_t storage,
                                  std::uint32_t folderId) {
    return Run([&] {
        COrvaneCatalog& catalog = Catalog();
        const COrvaneRecord file = GetOrRefuse(catalog, deviceId);
        // A file that cannot move is still filed where the desktop asked.
        COrvaneRecord filed = file;
        filed.m_dwFolderId = folderId;
        ReportBackWhenRefused(deviceId, filed,
                              [&] { MoveAndFile(catalog, deviceId, file, storage, folderId); });
    });
}

CAppResult CHandheldApp::FileInstalled(std::uint16_t storage, std::uint32_t folderId,
                                       const std::string& nameOrPath) {
    return Run([&] {
        COrvaneCatalog& catalog = Catalog();
        ReconcileUnlessKnown(catalog); // the install may have come after the last scan
        std::optional<std::uint32_t> id = catalog.FindFile(storage, nameOrPath);
        if (!id && storage != 0) {
            id = catalog.FindCardFileNamed(storage, LastPart(nameOrPath));
        }
        if (!id) {
            NotFound("no installed file " + nameOrPath);
        }
        COrvaneRecord file = *catalog.Get(*id);
        file.m_dwFolderId = folderId;
        catalog.Put(*id, file);
        SaveCatalog(catalog);
    });
}

CAppResult CHandheldApp::DeleteFile(std::uint32_t deviceId) {
    return Run([&] {
        COrvaneCatalog& catalog = Catalog();
        const COrvaneRecord file = GetOrRefuse(catalog, deviceId);
        ReportBackWhenRefused(deviceId, file, [&] { CFileMover(m_device).Delete(file); });
        catalog.MarkDeleted(deviceId);
        SaveCatalog(catalog);
    });
}

CAppResult CHandheldApp::InstallCardChunk(const CCardChunkBlock& chunk) {
    return Run(
        [&] {
            const std::optional<std::string> cardPath = m_cardInstall.AddChunk(chunk);
            if (!cardPath) {
                return;
            }
            COrvaneCatalog& catalog = Catalog();
            COrvaneRecord file =
                CFileScanner::Describe(*m_device.Card(chunk.m_wStorage)->Find(*cardPath),
                                       *m_device.Card(chunk.m_wStorage));
            file.m_dwFolderId = chunk.m_dwFolderId;
            if (const std::optional<std::uint32_t> id =
                    catalog.FindFile(chunk.m_wStorage, *cardPath)) {
                catalog.Put(*id, file);
            } else if (!catalog.Add(file)) {
                NoteLeftOut(file);
            }
            SaveCatalog(catalog);
        },
        chunk.m_bLastChunk);
}

CAppResult CHandheldApp::PlaceHsFlashInstall(std::uint16_t storage, std::uint32_t folderId,
                                             const std::string& name) {
    return Run([&] {
        const std::string fileName = LastPart(name);
        const auto dot = fileName.find('.');
        const std::string stem =
            dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
        COrvaneCatalog& catalog = Catalog();
        ReconcileUnlessKnown(catalog);
        std::optional<std::uint32_t> id = catalog.FindFile(0, fileName);
        if (!id) {
            id = catalog.FindFile(0, stem);
        }
        if (!id) {
            NotFound("no database installed from " + name);
        }
        MoveAndFile(catalog, *id, *catalog.Get(*id), storage, folderId);
    });
}

CAppResult CHandheldApp::ExportIcons(std::uint32_t creator) {
    return Run([&] {
        if (!m_device.IsHeld()) {
            m_iconTemp.reset(); // another program may have changed it
        }
        if (!m_iconTemp) {
            m_iconTemp = AppDatabases::LoadOrCreate(m_device.Ram(), OrvaneApp::kIconTempDb);
        }
        CIconExporter(m_device).Export(creator, *m_iconTemp);
        if (!m_device.IsHeld()) {
            m_device.Ram().Save(*std::exchange(m_iconTemp, std::nullopt));
        }
    });
}

CAppResult CHandheldApp::CreateFolder(const std::string& name, std::uint32_t parentId,
                                      std::uint32_t* newFolderId) {
    return Run([&] {
        CHandheldFolders folders(m_device.Ram());
        const std::uint32_t id = folders.Create(name, parentId);
        folders.Save();
        if (newFolderId != nullptr) {
            *newFolderId = id;
        }
    });
}

CAppResult CHandheldApp::RenameFolder(std::uint32_t folderId, const std::string& name) {
    return Run([&] {
        CHandheldFolders folders(m_device.Ram());
        folders.Rename(folderId, name);
        folders.Save();
    });
}

CAppResult CHandheldApp::DeleteFolder(std::uint32_t folderId) {
    return Run([&] {
        CHandheldFolders folders(m_device.Ram());
        const std::vector<std::uint32_t> removed = folders.Remove(folderId);
        folders.Save();
        COrvaneCatalog& catalog = Catalog();
        for (auto [id, file] : catalog.Live()) {
            if (std::find(removed.begin(), removed.end(), file.m_dwFolderId) != removed.end()) {
                file.m_dwFolderId = 0;
                catalog.Put(id, file);
            }
        }
        SaveCatalog(catalog);
    });
}

CAppResult CHandheldApp::FileIntoFolder(std::uint32_t deviceId, std::uint32_t folderId) {
    return Run([&] {
        if (folderId != 0 && !CHandheldFolders(m_device.Ram()).Exists(folderId)) {
            NotFound("no folder " + std::to_string(folderId));
        }
        SetFolder(deviceId, folderId);
    });
}

CAppResult CHandheldApp::AddRamDatabase(const CPalmDatabase& db) {
    return Run([&] {
        if (AppDatabases::IsAppDatabase(db.m_strName)) {
            throw CAppRefusal(AppResultCode::kFailed, db.m_strName + " belongs to the application");
        }
        const std::optional<CRamDatabaseInfo> old = m_device.Ram().Find(db.m_strName);
        if (old && old->IsReadOnly()) {
            throw CAppRefusal(AppResultCode::kFailed, db.m_strName + " is in ROM");
        }
        m_device.Ram().Save(db);
        RescanAfterAdding();
    });
}

CAppResult CHandheldApp::AddCardFile(std::uint16_t slot, const std::string& cardPath,
                                     std::span<const std::uint8_t> bytes) {
    return Run([&] {
        const ICardFiles* card = m_device.Card(slot);
        if (card == nullptr) {
            NotFound("no card in slot " + std::to_string(slot));
        }
        card->Write(cardPath, bytes);
        RescanAfterAdding();
    });
}

std::optional<std::uint32_t> CHandheldApp::FindFile(std::uint16_t storage,
                                                    const std::string& key) const {
    try {
        if (m_catalog && m_device.IsHeld()) {
            return m_catalog->FindFile(storage, key);
        }
        return COrvaneCatalog(m_device.Ram()).FindFile(storage, key);
    } catch (const CPalmFileError&) {
        return std::nullopt;
    }
}
