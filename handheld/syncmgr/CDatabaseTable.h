#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "handheld/device/CRamStore.h"
#include "handheld/syncmgr/COpenDatabase.h"
#include "handheld/syncmgr/SyncManager.h"

// The databases open in a HotSync, by their one-byte handles (1 to kMaxOpen). Only RAM (card 0)
// holds databases; each is open at most once. Changes reach the device's ram/ folder when a
// database is closed, crash-safely; a database that cannot be written back answers
// kSyncErrDevice and the reason is kept in LastError().
class CDatabaseTable {
public:
    static constexpr std::size_t kMaxOpen = 32;

    explicit CDatabaseTable(const CRamStore& ram) : m_ram(ram) {}

    SyncResult Open(const char* name, int card, std::uint8_t mode, std::uint8_t& handle);
    // Makes an empty database in RAM (written at once) and opens it for writing.
    SyncResult Create(SyncCreateDbBlock& block);
    SyncResult Close(std::uint8_t handle);
    SyncResult Delete(const char* name, int card);
    COpenDatabase* Find(std::uint8_t handle);

    // Writes back every changed open database (before the handheld application runs).
    SyncResult WriteBackAll();
    // Takes the device's state of every open database again (after the application ran).
    SyncResult ReloadAll();
    // Closes every database still open, writing back the changed ones.
    SyncResult CloseAll();

    const std::string& LastError() const { return m_strLastError; }

private:
    bool IsOpen(const std::string& name) const;
    // The name of a database in RAM that is not open, read from a conduit's text.
    SyncResult ClosedDatabaseName(const char* name, int card, std::string& dbName);
    SyncResult Place(std::unique_ptr<COpenDatabase> db, std::uint8_t& handle);
    SyncResult WriteBack(COpenDatabase& db);
    SyncResult Fail(SyncResult result, const std::string& why);

    const CRamStore& m_ram;
    std::array<std::unique_ptr<COpenDatabase>, kMaxOpen> m_open;
    std::string m_strLastError;
};
