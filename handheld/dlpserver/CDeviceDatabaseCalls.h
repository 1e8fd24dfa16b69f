#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlpserver/CHandheldClock.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to the database calls: listing, finding, opening, reading,
// creating and writing the databases of its RAM store. A database created or changed over the
// connection is kept in memory and saved when it is closed, so a connection that drops while
// one is being written leaves no partial database behind. A write beyond what Palm OS holds (a
// record, resource or block above 64 KB, more than 65,535 of them) or beyond the free RAM is
// refused as it comes, so the memory held stays within the handheld's. Changes are stamped
// with the handheld's time, as its data manager stamps them.
class CDeviceDatabaseCalls {
public:
    // A database open in this session, as the desktop has changed it so far.
    struct SOpenDatabase {
        CPalmDatabase m_db;
        std::string m_strStoredName;    // the name RAM keeps it under; empty for a new database
        bool m_bChanged = false;        // to be saved at the close
        std::uint64_t m_qwBytes = 0;    // the size of its file as it is now
        std::uint64_t m_qwReplaced = 0; // the size of the stored database it replaces
        std::size_t m_next = 0;         // the record index the "next" reads go on from
    };

    CDeviceDatabaseCalls(const CHandheldDevice& device, const CHandheldClock& clock)
        : m_device(device), m_clock(clock) {}

    // The answer to a database call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

    std::uint16_t DatabaseCount(bool rom);
    std::uint64_t DatabaseBytes(bool rom);

    // The open database the argument's "handle" names; the call fails with "not found" when
    // none is open under it.
    SOpenDatabase& Open(const CDlpFields& arg);
    // Its content changed: saved at the close, modified now with a new modification number.
    void Modified(SOpenDatabase& open) const;
    // Its entries went (records or resources deleted): its size is counted again.
    void Recount(SOpenDatabase& open) const;
    // The database of that name as RAM keeps it, or nullptr.
    const CPalmDatabase* Find(const std::string& name);
    // Creates or replaces a database that is not open, at once, modified now. The call fails
    // when there is no room for it or it cannot be written.
    void Store(CPalmDatabase db);
    // Whether a database of that type and creator is on the handheld (an application, say).
    bool Holds(std::uint32_t type, std::uint32_t creator);
    // Before the handheld's own application works on the databases: the changes made to the
    // open ones are written, as a handheld has them in place.
    void WriteBackOpen();
    // After it: every database is read again; the open ones keep their handles and cursors.
    void Reload();

private:
    // The databases by name, read once a session and kept up to date with its own changes.
    const std::map<std::string, CPalmDatabase>& Databases();
    // The databases of RAM or ROM in the order the handheld lists them.
    const std::vector<const CPalmDatabase*>& Listing(bool rom);
    bool IsOpen(const std::string& name) const;
    // The database as ReadDBList and FindDB describe it.
    CDlpFields DatabaseFields(const CPalmDatabase& db, std::uint16_t index) const;
    std::uint8_t NewHandle();

    SDlpResult ReadDbList(const DlpCallArgs& args);
    SDlpResult OpenDb(const DlpCallArgs& args);
    SDlpResult CreateDb(const DlpCallArgs& args);
    SDlpResult CloseDb(const DlpCallArgs& args);
    SDlpResult DeleteDb(const DlpCallArgs& args);
    SDlpResult FindDb(const DlpCallArgs& args);
    // The next database of the type and creator asked for (0 for any), after the one found
    // last unless a new search begins.
    const CPalmDatabase* FindByTypeAndCreator(const CDlpFields& query);
    SDlpResult SetDbInfo(const DlpCallArgs& args);
    SDlpResult ReadBlock(const DlpCallArgs& args, bool sortBlock);
    SDlpResult WriteBlock(const DlpCallArgs& args, bool sortBlock);
    SDlpResult ReadOpenDbInfo(const DlpCallArgs& args);
    SDlpResult ReadRecordIdList(const DlpCallArgs& args);
    SDlpResult ReadRecord(const DlpCallArgs& args);
    SDlpResult WriteRecord(const DlpCallArgs& args);
    SDlpResult DeleteRecord(const DlpCallArgs& args);
    SDlpResult ReadResource(const DlpCallArgs& args);
    SDlpResult WriteResource(const DlpCallArgs& args);

    // Takes the database to newBytes for a write: refused ("not enough space") when the
    // databases being written would no longer fit the free RAM.
    void Resize(SOpenDatabase& open, std::uint64_t newBytes);
    void Close(std::uint8_t handle);
    // Saves db over the database RAM keeps as replacing (none when empty).
    void Save(const CPalmDatabase& db, const std::string& replacing);
    void Forget();

    const CHandheldDevice& m_device;
    const CHandheldClock& m_clock;
    std::optional<std::map<std::string, CPalmDatabase>> m_databases;
    std::map<bool, std::vector<const CPalmDatabase*>> m_listings;
    std::map<std::uint8_t, SOpenDatabase> m_open;
    std::uint8_t m_bNextHandle = 1;
    std::optional<std::string> m_lastFound; // FindDB by type and creator
};
