#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hotsync/dlp/CDlpSession.h"

// Carries out on the PC, over the session's DLP calls, the requests of a handheld application
// that the handheld does not have. One serves a whole HotSync; it may keep what it read of the
// handheld between requests, as nothing else changes the handheld meanwhile.
class IApplicationStandIn {
public:
    virtual ~IApplicationStandIn() = default;

    // The action's answer, as the application would give it. Throws what the session's calls
    // throw.
    virtual SDlpAppAnswer Call(CDlpSession& session, std::uint16_t action,
                               std::span<const std::uint8_t> params) = 0;
    // The end of a run of requests, before any other call on the handheld and at the end of the
    // HotSync: writes what the requests left to write. What could not be written; none when
    // all was.
    virtual std::optional<std::string> EndOfRequests(CDlpSession& session) = 0;
    // What went wrong in the HotSync that the user must hear of, one phrase each, as the
    // handheld application would have told it ("the handheld's file catalog is full: ...").
    virtual std::vector<std::string> Problems() const = 0;
};

// Makes the stand-in of one HotSync.
using ApplicationStandInMaker = std::function<std::unique_ptr<IApplicationStandIn>()>;
