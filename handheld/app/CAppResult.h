#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Results of the handheld application's requests, in the Sync Manager's terms.
namespace AppResultCode {
constexpr std::uint32_t kDone = 0;
constexpr std::uint32_t kFailed = 0x4001;
constexpr std::uint32_t kNotFound = 0x4003;
// The device could not be written (the Sync Manager's kSyncErrDevice).
constexpr std::uint32_t kWriteFailed = 0x4016;
} // namespace AppResultCode

// What a request to the handheld application came to; the message says why it was refused.
// Notes tell what the request passed over without failing (a damaged database, say), one line
// each, whatever the code.
struct CAppResult {
    CAppResult() = default;
    CAppResult(std::uint32_t code, std::string message)
        : m_dwCode(code), m_strMessage(std::move(message)) {}

    std::uint32_t m_dwCode = AppResultCode::kDone;
    std::string m_strMessage;
    // The device could not be written (CDeviceWriteError): not a refusal but a failure of the
    // HotSync.
    bool m_bWriteFailed = false;
    std::vector<std::string> m_notes;
    // Files on the device that OrvaneDB had no room for, so the desktop cannot see them: a RAM
    // database by its name, a card file as "PATH on card N".
    std::vector<std::string> m_leftOut;

    bool Ok() const { return m_dwCode == AppResultCode::kDone; }
};

// Thrown inside the application when a request cannot be carried out; the public operations
// turn it into their CAppResult.
class CAppRefusal : public std::runtime_error {
public:
    CAppRefusal(std::uint32_t code, const std::string& message)
        : std::runtime_error(message), m_dwCode(code) {}

    std::uint32_t Code() const { return m_dwCode; }

private:
    std::uint32_t m_dwCode;
};
