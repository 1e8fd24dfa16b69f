#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceOpenDatabase.h"
#include "handheld/dlpserver/CHandheldClock.h"
#include "handheld/dlpserver/DlpCallArgs.h"
#include "hotsync/dlp/CDlpSession.h"

// The simulated handheld's answers to the database calls: listing, finding, opening, reading,
// creating and writing the databases of its RAM store, with the rules of CDeviceOpenDatabase.
// The databases are the store's (each read when it is opened, the listing kept while the store
// says nothing changed), so what the handheld's own application changes is seen at once. A
// database created or changed over the connection is kept in memory and saved when it is
// closed, so a connection that drops while one is being written leaves no partial database
// behind. A write beyond the free RAM is refused as it comes, so the memory held stays within
// the handheld's. A database that cannot be saved answers "system error", and its file and
// the reason go into the handheld's own account (WriteFailures).
class CDeviceDatabaseCalls {
public:
    CDeviceDatabaseCalls(const CHandheldDevice& device, const CHandheldClock& clock)
        : m_device(device), m_clock(clock) {}

    // The answer to a database call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

    std::uint16_t DatabaseCount(bool rom);
    std::uint64_t DatabaseBytes(bool rom);

    // The open database the argument's "handle" names; the call fails with "not found" when
    // none is open under it.
    CDeviceOpenDatabase& Open(const CDlpFields& arg);
    bool AnyOpen() const { return !m_open.empty(); }
    // The database of that name as RAM keeps it, or none.
    std::optional<CPalmDatabase> Find(const std::string& name);
    // Creates or replaces a database that is not open, at once, modified now. The call fails
    // when there is no room for it or it cannot be written.
    void Store(CPalmDatabase db);
    // Whether a database of that type and creator is on the handheld (an application, say).
    bool Holds(std::uint32_t type, std::uint32_t creator);
    // Before the handheld's own application works on the databases: the changes made to the
    // open ones are saved, as a handheld has them in place ("system error" when one cannot be).
    void SaveOpen();
    // After it: the open databases as the store holds them now; they keep their handles and
    // cursors (one the application removed keeps its last state).
    void ReloadOpen();

    // The handheld's own account of what it could not write, one message naming the file each.
    void NoteWriteFailure(std::string why) { m_writeFailures.push_back(std::move(why)); }
    const std::vector<std::string>& WriteFailures() const { return m_writeFailures; }

private:
    // The databases of RAM, of ROM, or of both, in name order.
    enum class EPlace { Ram, Rom, Both };
    const std::vector<CRamDatabaseInfo>& Listing(EPlace place);
    bool IsOpen(const std::string& name) const;
    // The database as ReadDBList and FindDB describe it.
    CDlpFields DatabaseFields(const CRamDatabaseInfo& info, std::uint16_t index) const;
    std::uint8_t NewHandle();
    // Refuses ("not enough space") a size of db that would take the databases being written
    // past the free RAM.
    CDeviceOpenDatabase::FitCheck RoomFor(const CDeviceOpenDatabase& db) const;

    SDlpResult ReadDbList(const DlpCallArgs& args);
    SDlpResult OpenDb(const DlpCallArgs& args);
    SDlpResult CreateDb(const DlpCallArgs& args);
    SDlpResult CloseDb(const DlpCallArgs& args);
    SDlpResult DeleteDb(const DlpCallArgs& args);
    SDlpResult FindDb(const DlpCallArgs& args);
    // The next database of the type and creator asked for (0 for any), after the one found
    // last unless a new search begins.
    CRamDatabaseInfo FindByTypeAndCreator(const CDlpFields& query);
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

    void Close(std::uint8_t handle);
    // Saves db over the database RAM keeps as replacing (none when empty): refused ("not enough
    // space") when it does not fit, "system error" (and noted) when it cannot be written.
    void Save(const CPalmDatabase& db, const std::string& replacing);

    struct SListing {
        std::uint64_t m_qwGeneration = 0;
        std::vector<CRamDatabaseInfo> m_infos;
    };

    const CHandheldDevice& m_device;
    const CHandheldClock& m_clock;
    std::map<EPlace, SListing> m_listings;
    std::map<std::uint8_t, CDeviceOpenDatabase> m_open;
    std::uint8_t m_bNextHandle = 1;
    std::optional<std::string> m_lastFound; // FindDB by type and creator
    std::vector<std::string> m_writeFailures;
};
