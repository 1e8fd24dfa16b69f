#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlpserver/CDeviceOpenDatabase.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to the database calls: listing, finding, opening, reading,
// creating and writing the databases of its RAM store, with the rules of CDeviceOpenDatabase.
// A database created or changed over the connection is kept in memory and saved when it is
// closed, so a connection that drops while one is being written leaves no partial database
// behind. A write beyond the free RAM is refused as it comes, so the memory held stays within
// the handheld's. A database that cannot be saved answers "system error" and its file and
// reason are added to writeFailures, the handheld's own account.
class CDeviceDatabaseCalls {
public:
    CDeviceDatabaseCalls(const CHandheldDevice& device, std::vector<std::string>& writeFailures)
        : m_device(device), m_writeFailures(writeFailures) {}

    // The answer to a database call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

    std::uint16_t DatabaseCount(bool rom);
    std::uint64_t DatabaseBytes(bool rom);

    // Around an application on the handheld, which reads and writes the store itself: before,
    // the changes of the open databases go to the store ("system error" when one cannot be
    // saved); after, the open databases are taken again as the store holds them.
    bool AnyOpen() const { return !m_open.empty(); }
    void SaveOpen();
    void ReloadOpen();

private:
    // The databases of RAM, of ROM, or of both, in name order: kept while the store says
    // nothing changed.
    enum class EPlace { Ram, Rom, Both };
    const std::vector<CRamDatabaseInfo>& Listing(EPlace place);
    CDeviceOpenDatabase& Open(const CDlpFields& arg);
    std::uint8_t NewHandle();
    bool IsOpen(const std::string& name) const;
    // Refuses ("not enough space") a size of db that would take the databases being written
    // past the free RAM.
    CDeviceOpenDatabase::FitCheck RoomFor(const CDeviceOpenDatabase& db) const;
    void Save(CDeviceOpenDatabase& db);
    void Close(std::uint8_t handle);

    SDlpResult ReadDbList(const DlpCallArgs& args);
    SDlpResult OpenDb(const DlpCallArgs& args);
    SDlpResult CreateDb(const DlpCallArgs& args);
    SDlpResult CloseDb(const DlpCallArgs& args);
    SDlpResult DeleteDb(const DlpCallArgs& args);
    SDlpResult FindDb(const DlpCallArgs& args);
    // FindDB by type and creator: the next match from where the last search stopped.
    const CRamDatabaseInfo& FindNextByType(const CDlpFields& query);
    SDlpResult ReadBlock(const DlpCallArgs& args, bool sortBlock);
    SDlpResult WriteBlock(const DlpCallArgs& args, bool sortBlock);
    SDlpResult ReadOpenDbInfo(const DlpCallArgs& args);
    SDlpResult ReadRecordIdList(const DlpCallArgs& args);
    SDlpResult ReadRecord(const DlpCallArgs& args);
    SDlpResult ReadNextModifiedRecord(const DlpCallArgs& args);
    SDlpResult WriteRecord(const DlpCallArgs& args);
    SDlpResult DeleteRecord(const DlpCallArgs& args);
    SDlpResult ReadResource(const DlpCallArgs& args);
    SDlpResult WriteResource(const DlpCallArgs& args);

    struct SListing {
        std::uint64_t m_qwGeneration = 0;
        std::vector<CRamDatabaseInfo> m_infos;
    };

    const CHandheldDevice& m_device;
    std::vector<std::string>& m_writeFailures;
    std::map<EPlace, SListing> m_listings;
    std::map<std::uint8_t, CDeviceOpenDatabase> m_open;
    std::uint8_t m_bNextHandle = 1;
    std::size_t m_nextFound = 0; // in the listing of both, for FindDB by type and creator
};
