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
// one is being written leaves no partial database behind.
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

    void Close(std::uint8_t handle);
    void Forget();

    const CHandheldDevice& m_device;
    std::optional<std::map<std::string, CPalmDatabase>> m_databases;
    std::map<bool, std::vector<const CPalmDatabase*>> m_listings;
    std::map<std::uint8_t, SOpenDatabase> m_open;
    std::uint8_t m_bNextHandle = 1;
};
