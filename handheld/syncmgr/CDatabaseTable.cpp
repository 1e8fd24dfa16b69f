#include "handheld/syncmgr/CDatabaseTable.h"

#include <algorithm>
#include <cstring>

#include "palm/CPalmFileError.h"
#include "palm/PalmDate.h"

namespace {

// A database name from a conduit: NUL-terminated within the 32 bytes of the header field.
bool ReadName(const char* text, std::size_t capacity, std::string& name) {
    if (text == nullptr) {
        return false;
    }
    const std::size_t length = ::strnlen(text, capacity);
    if (length == 0 || length > kPalmDbNameMax) {
        return false;
    }
    name.assign(text, length);
    return true;
}

} // namespace

SyncResult CDatabaseTable::Fail(SyncResult result, const std::string& why) {
    m_strLastError = why;
    return result;
}

bool CDatabaseTable::IsOpen(const std::string& name) const {
    for (const auto& db : m_open) {
        if (db && db->Name() == name) {
            return true;
        }
    }
    return false;
}

COpenDatabase* CDatabaseTable::Find(std::uint8_t handle) {
    if (handle == 0 || handle > kMaxOpen) {
        return nullptr;
    }
    return m_open[handle - 1].get();
}

SyncResult CDatabaseTable::Place(std::unique_ptr<COpenDatabase> db, std::uint8_t& handle) {
    for (std::size_t i = 0; i < kMaxOpen; ++i) {
        if (!m_open[i]) {
            m_open[i] = std::move(db);
            handle = static_cast<std::uint8_t>(i + 1);
            return kSyncOk;
        }
    }
    return Fail(kSyncErrTooMany, "no free database handle");
}

SyncResult CDatabaseTable::ClosedDatabaseName(const char* name, int card, std::string& dbName) {
    if (!ReadName(name, kPalmDbNameMax + 1, dbName)) {
        return Fail(kSyncErrBadArgument, "no database name");
    }
    if (card != 0) {
        return Fail(kSyncErrNotFound, "no databases on card " + std::to_string(card));
    }
    return IsOpen(dbName) ? Fail(kSyncErrInUse, dbName + " is open already") : kSyncOk;
}

SyncResult CDatabaseTable::Open(const char* name, int card, std::uint8_t mode,
                                std::uint8_t& handle) {
    std::string dbName;
    if (SyncResult result = ClosedDatabaseName(name, card, dbName); result != kSyncOk) {
        return result;
    }
    try {
        std::optional<CPalmDatabase> db = m_ram.Load(dbName);
        if (!db) {
            return Fail(kSyncErrNotFound, "no database " + dbName);
        }
        return Place(std::make_unique<COpenDatabase>(std::move(*db), mode), handle);
    } catch (const CPalmFileError& error) {
        return Fail(kSyncErrDevice, error.what());
    }
}

SyncResult CDatabaseTable::Create(SyncCreateDbBlock& block) {
    CPalmDatabase db;
    if (!ReadName(block.name, sizeof block.name, db.m_strName) ||
        (block.flags & ~PalmDbAttr::kResource) != 0) {
        return Fail(kSyncErrBadArgument, "bad database to create");
    }
    if (block.card != 0) {
        return Fail(kSyncErrBadArgument, "databases are made in RAM only");
    }
    try {
        if (IsOpen(db.m_strName) || m_ram.Find(db.m_strName)) {
            return Fail(kSyncErrExists, db.m_strName + " exists already");
        }
        db.m_wAttributes = block.flags;
        db.m_wVersion = block.version;
        db.m_dwType = block.type;
        db.m_dwCreator = block.creator;
        db.m_dwCreationDate = db.m_dwModificationDate = PalmDateNow();
        m_ram.Save(db);
    } catch (const CPalmFileError& error) {
        return Fail(kSyncErrDevice, error.what());
    }
    return Place(std::make_unique<COpenDatabase>(std::move(db), kSyncModeRead | kSyncModeWrite),
                 block.dbHandle);
}

SyncResult CDatabaseTable::WriteBack(COpenDatabase& db) {
    if (!db.IsChanged()) {
        return kSyncOk;
    }
    try {
        m_ram.Save(db.Committed(PalmDateNow()));
        return kSyncOk;
    } catch (const CPalmFileError& error) {
        return Fail(kSyncErrDevice, error.what());
    }
}

SyncResult CDatabaseTable::Close(std::uint8_t handle) {
    COpenDatabase* db = Find(handle);
    if (db == nullptr) {
        return Fail(kSyncErrBadArgument, "no database open as handle " + std::to_string(handle));
    }
    const SyncResult result = WriteBack(*db);
    m_open[handle - 1].reset();
    return result;
}

SyncResult CDatabaseTable::Delete(const char* name, int card) {
    std::string dbName;
    if (SyncResult result = ClosedDatabaseName(name, card, dbName); result != kSyncOk) {
        return result;
    }
    const std::optional<CRamDatabaseInfo> info = m_ram.Find(dbName);
    if (!info) {
        return Fail(kSyncErrNotFound, "no database " + dbName);
    }
    if (info->IsReadOnly()) {
        return Fail(kSyncErrReadOnly, dbName + " is in ROM");
    }
    return m_ram.Remove(dbName) ? kSyncOk : Fail(kSyncErrDevice, "cannot delete " + dbName);
}

SyncResult CDatabaseTable::WriteBackAll() {
    SyncResult result = kSyncOk;
    for (auto& db : m_open) {
        if (db) {
            if (SyncResult one = WriteBack(*db); one != kSyncOk) {
                result = one;
            }
        }
    }
    return result;
}

SyncResult CDatabaseTable::ReloadAll() {
    SyncResult result = kSyncOk;
    for (auto& db : m_open) {
        if (!db) {
            continue;
        }
        try {
            // A database the application removed keeps its last state until it is closed,
            // and closing it does not bring it back.
            if (std::optional<CPalmDatabase> now = m_ram.Load(db->Name())) {
                db->Replace(std::move(*now));
            }
        } catch (const CPalmFileError& error) {
            result = Fail(kSyncErrDevice, error.what());
        }
    }
    return result;
}

SyncResult CDatabaseTable::CloseAll() {
    SyncResult result = kSyncOk;
    for (std::size_t i = 0; i < kMaxOpen; ++i) {
        if (m_open[i]) {
            if (SyncResult one = Close(static_cast<std::uint8_t>(i + 1)); one != kSyncOk) {
                result = one;
            }
        }
    }
    return result;
}

bool CDatabaseTable::AnyOpen() const {
    return std::any_of(m_open.begin(), m_open.end(), [](const auto& db) { return db != nullptr; });
}
