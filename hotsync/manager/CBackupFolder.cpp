/*
 * Keeps the local copies of a handheld's databases and card files. The constructor makes the
 * folder, locks it and clears leftovers, and the lock then lasts as long as the object.
 * SaveDatabase and SaveCardFile each work out a path and pass through Write, which replaces the
 * file; HoldsCopyOf reads a saved database back, so a caller can tell whether a transfer is
 * needed. Errors from the file system and from the database format leave the saving methods as
 * CHotSyncFailure.
 */
#include "hotsync/manager/CBackupFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "handheld/device/CCardStore.h"
#include "handheld/device/CDeviceSettings.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/PalmDatabaseFile.h"
#include "hotsync/dlp/DatabaseFileName.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "palm/CPalmFileError.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw CHotSyncFailure(path + ": " + what);
}

} // namespace

CBackupFolder::CBackupFolder(std::string folder) : m_strFolder(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(m_strFolder, ec);
    // The second test also covers a path that exists but is no folder; the system's text is added
    // only when there is an error code to explain.
    if (ec || !fs::is_directory(m_strFolder, ec)) {
        Fail(m_strFolder, "cannot be made as a folder" + (ec ? ": " + ec.message() : ""));
    }
    try {
        m_lock = std::make_unique<CFolderLock>(m_strFolder);
    } catch (const std::system_error& error) {
        throw CHotSyncFailure(error.what());
    }
    // This must come before the clean-up below: without the lock, the temporary files found there
    // could belong to a run that is still writing them.
    if (!m_lock->IsHeld()) {
        Fail(m_strFolder, "another hotsync net command is saving into it");
    }
    RemoveStaleTemporaryFiles(m_strFolder);
    for (std::uint16_t card = 1; card <= CDeviceSettings::kSlotCount; ++card) {
        RemoveStaleTemporaryFilesBelow(CardFolder(card));
    }
}

std::string CBackupFolder::CardFolder(std::uint16_t card) const {
    return (fs::path(m_strFolder) / ("card" + std::to_string(card))).string();
}

void CBackupFolder::Write(const std::string& path, std::span<const std::uint8_t> bytes) const {
    try {
        ReplaceFileUnflushed(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                             kSharedFileMode);
    } catch (const std::system_error& error) {
        throw CHotSyncFailure(error.what());
    }
}

std::string CBackupFolder::SaveDatabase(const CPalmDatabase& db) const {
    // The name and the resource flag alone fix the path, and HoldsCopyOf derives it through the
    // same method, so both look at one file.
    const std::string path = DatabasePath(db.m_strName, db.IsResourceDatabase());
    try {
        Write(path, CPalmDatabaseWriter(db).Write());
    } catch (const CPalmFileError& error) {
        throw CHotSyncFailure(error.what());
    }
    return path;
}

std::string CBackupFolder::DatabasePath(const std::string& name, bool resourceDatabase) const {
    return (fs::path(m_strFolder) / DatabaseFileName(name, resourceDatabase)).string();
}

bool CBackupFolder::HoldsCopyOf(const SDlpDatabaseInfo& info) const {
    if (info.m_dwModificationDate == 0) {
        return false;
    }
    const std::string path =
        DatabasePath(info.m_strName, (info.m_wAttributes & PalmDbAttr::kResource) != 0);
    std::error_code ec;
    // A missing file and one whose state cannot be read both answer false, which leads to a new
    // transfer and not to an error.
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    try {
        const CPalmDatabase saved = LoadPalmDatabaseFile(path);
        return saved.m_strName == info.m_strName &&
               saved.m_dwModificationNumber == info.m_dwModificationNumber &&
               saved.m_dwModificationDate == info.m_dwModificationDate;
    } catch (const CPalmFileError&) {
        return false; // damaged: read again
    }
}

std::string CBackupFolder::SaveCardFile(std::uint16_t card, const std::string& cardPath,
                                        std::span<const std::uint8_t> bytes) const {
    // Refused before any folder is made, so a rejected path leaves nothing on disk.
    if (!CCardStore::IsSafeCardPath(cardPath)) {
        throw CHotSyncFailure("card file left out, its path is not a plain card path: " + cardPath);
    }
    fs::path path = CardFolder(card);
    // Walks the parts between slashes. For "/DCIM/a.jpg" (11 characters) start 1 finds the slash
    // at 5 and yields "DCIM"; start 6 finds none, takes 11 as the end and yields "a.jpg"; start 12
    // ends the loop.
    for (std::size_t start = 1; start <= cardPath.size();) {
        const std::size_t slash = std::min(cardPath.find('/', start), cardPath.size());
        path /= CardFileNamePart(cardPath.substr(start, slash - start));
        start = slash + 1;
    }
    std::error_code ec;
    // Folders that exist already are no error here, so each file can ask for its whole parent
    // path.
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Fail(path.parent_path().string(), "cannot be made: " + ec.message());
    }
    Write(path.string(), bytes);
    return path.string();
}
