#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "handheld/app/CHandheldApp.h"
#include "hotsync/dlp/CDlpSession.h"

// The handheld application 'OVRQ' of a simulated handheld answering a desktop's
// call-application requests. The result code is the application's, in the Sync Manager's
// terms (0 done, 0x4001 refused, 0x4003 not found, 0x4016 the device could not be written);
// the result bytes are text, one line for each thing the HotSync log should say: why the
// request was refused, what it passed over (a damaged database), and each file the catalog
// OrvaneDB has no room for, named once a session.
class CHandheldAppServer {
public:
    explicit CHandheldAppServer(const CHandheldDevice& device) : m_app(device) {}

    // The action's result code and text.
    SDlpAppAnswer Call(std::uint16_t action, std::span<const std::uint8_t> params);
    // Writes what the application keeps of the device's databases in memory between actions;
    // what could not be written, naming the file; none when all was.
    std::optional<std::string> WriteBack();

    // The files named so far that OrvaneDB has no room for.
    std::size_t LeftOutCount() const { return m_leftOut.size(); }

private:
    CHandheldApp m_app;
    std::set<std::string> m_leftOut;
};
