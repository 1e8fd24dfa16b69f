#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include <vector>

#include "handheld/app/CHandheldApp.h"

// What a call-application request to the application comes to: its result code and text.
struct CAppAnswer {
    std::uint32_t m_dwResultCode = 0;
    std::vector<std::uint8_t> m_result;
};

// The handheld application 'OVRQ' answering a desktop's call-application requests, on the
// handheld or in its place. The result code is the application's, in the Sync Manager's
// terms (0 done, 0x4001 refused, 0x4003 not found, 0x4016 the device could not be written);
// the result bytes are text, one line for each thing the HotSync log should say: why the
// request was refused, what it passed over (a damaged database), and each file the catalog
// OrvaneDB has no room for, named once a session.
class CHandheldAppServer {
public:
    explicit CHandheldAppServer(const IHandheldStores& device) : m_app(device) {}

    // The action's result code and text.
    CAppAnswer Call(std::uint16_t action, std::span<const std::uint8_t> params);
    // Writes what the application keeps of the device's databases in memory between actions;
    // what could not be written, naming the file; none when all was.
    std::optional<std::string> WriteBack();

    // The files named so far that OrvaneDB has no room for.
    std::size_t LeftOutCount() const { return m_leftOut.size(); }
    // The HotSync's problem when files were left out of OrvaneDB, in a phrase: none when no
    // file was.
    static std::optional<std::string> LeftOutProblem(std::size_t leftOut);

private:
    CHandheldApp m_app;
    std::set<std::string> m_leftOut;
};
