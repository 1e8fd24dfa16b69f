#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The calls a simulated handheld is told to fail, a testing aid: the Nth time a chosen DLP call
// arrives it is answered with an error in place of being carried out, so that the desktop's
// handling of each failure can be tried at each stage of a HotSync.
class CFailingCalls {
public:
    // Adds "CALL:N" or "CALL:N:ERROR": CALL is the call's name ("ReadRecord", any case) or its
    // command byte ("0x20"), N counts from 1, ERROR names the DLP error ("system", "not enough
    // space", "not-found") or gives its code. Without ERROR a call that writes answers "not
    // enough space" and any other "system error". Throws std::invalid_argument naming the value
    // when it does not fit.
    void Add(const std::string& text);

    // Counts this arrival of the call; the error to answer it with, or nullopt to carry it out.
    std::optional<std::uint16_t> Next(std::uint8_t command);

private:
    struct SFailure {
        std::uint8_t m_bCommand;
        std::uint64_t m_qwNth;
        std::uint16_t m_wError;
    };
    std::vector<SFailure> m_failures;
    std::map<std::uint8_t, std::uint64_t> m_arrivals;
};
