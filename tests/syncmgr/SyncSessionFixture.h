#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/syncmgr/SyncManager.h"
#include "tests/support/TempDir.h"

// A stock simulated handheld (16 MB RAM, an SD card in slot 1) with a Sync Manager session open
// on it over the in-memory DLP connection, and its HotSync log in the same temporary folder; the
// session ends with the fixture.
class CSyncSessionFixture {
public:
    CSyncSessionFixture();
    ~CSyncSessionFixture();

    CHandheldDevice& Device() { return m_handheld->Device(); }
    CSimulatedHandheld& Handheld() { return *m_handheld; }
    std::string LogPath() const { return m_dir.File("HotSync.log"); }
    std::string LogText() const;
    // The database as the device folder holds it now.
    CPalmDatabase OnDevice(const std::string& name) const;

    std::uint8_t Open(const char* name);
    // A record block over the fixture's 10240-byte buffer.
    SyncRecordBlock Block(std::uint8_t handle);
    SyncResult Write(std::uint8_t handle, std::uint32_t& id, const std::string& text);
    std::string BufferText(const SyncRecordBlock& block) const;
    // Remote call to the handheld application 'OVRQ'.
    SyncResult Remote(std::uint16_t action, const std::vector<std::uint8_t>& params = {});

private:
    CTempDir m_dir;
    std::optional<CSimulatedHandheld> m_handheld;
    std::vector<std::uint8_t> m_buffer;
};
