#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <string>

#include "hotsync/dlp/CHandheldConnection.h"

// The DLP requests a handheld answered in one session, by command.
struct SRequestCounts {
    std::array<std::uint64_t, 256> byCommand{};

    std::uint64_t Total() const;
    std::uint64_t Of(std::uint8_t command) const { return byCommand[command]; }
};

// A simulated handheld served in this process as `hotsync device connect` serves it: it calls
// a desktop listening on a loopback port (called again until it listens) and answers it until
// the end of the sync, counting the DLP requests it answers.
class CCountedHandheld {
public:
    CCountedHandheld(std::string deviceFolder, std::uint16_t desktopPort,
                     EConnectionForm form = EConnectionForm::NetSync);

    // Waits for the end of the session: the requests the handheld answered. Throws what
    // ended the session otherwise.
    SRequestCounts Requests();

private:
    std::future<SRequestCounts> m_served;
};

// A loopback port no one listens on now.
std::uint16_t FreeLoopbackPort();

// Adds `count` record databases ("Counted 0", ...) of `records` records of `recordSize` bytes
// each to the RAM of the device, held as a HotSync holds it so that each save costs the same.
void AddRecordDatabases(const std::string& deviceFolder, int count, int records,
                        std::size_t recordSize);
