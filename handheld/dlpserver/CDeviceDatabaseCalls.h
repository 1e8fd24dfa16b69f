#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/CDlpSession.h"
#include "handheld/dlpserver/DlpCallArgs.h"

// The simulated handheld's answers to the database calls: listing, opening, reading, creating
// and writing the databases of its RAM store. A database created or changed over the
// connection is kept in memory and saved when it is closed, so a connection that drops while
// one is being written leaves no partial database behind. A write beyond what Palm OS holds (a
// record, resource or block above 64 KB, more than 65,535 of them) or beyond the free RAM is
// refused as it comes, so the memory held stays within the handheld's.
class CDeviceDatabaseCalls {
public:
    explicit CDeviceDatabaseCalls(const CHandheldDevice& device) : m_device(device) {}

    // The answer to a database call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);

    std::uint16_t DatabaseCount(bool rom);
    std::uint64_t DatabaseBytes(bool rom);

private:
    struct SOpenDatabase {
        CPalmDatabase m_db;
        bool m_bChanged = false;
        std::uint64_t m_qwBytes = 0;    // the size of its file as it is now
        std::uint64_t m_qwReplaced = 0; // the size of the stored database it replaces
    };

    // The databases by name, read once a session and kept up to date with its own changes.
    const std::map<std::string, CPalmDatabase>& Databases();
    // The databases of RAM or ROM in the order the handheld lists them.
    const std::vector<const CPalmDatabase*>& Listing(bool rom);
    SOpenDatabase& Open(const CDlpFields& arg);
    std::uint8_t NewHandle();

    SDlpResult ReadDbList(const DlpCallArgs& args);
    SDlpResult OpenDb(const DlpCallArgs& args);
    SDlpResult CreateDb(const DlpCallArgs& args);
    SDlpResult CloseDb(const DlpCallArgs& args);
    SDlpResult DeleteDb(const DlpCallArgs& args);
    SDlpResult FindDb(const DlpCallArgs& args);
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
    void Forget();

    const CHandheldDevice& m_device;
    std::optional<std::map<std::string, CPalmDatabase>> m_databases;
    std::map<bool, std::vector<const CPalmDatabase*>> m_listings;
    std::map<std::uint8_t, SOpenDatabase> m_open;
    std::uint8_t m_bNextHandle = 1;
};
