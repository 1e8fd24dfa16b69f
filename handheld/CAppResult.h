#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Results of the handheld application's requests, in the Sync Manager's terms.
namespace AppResultCode {
constexpr std::uint32_t kDone = 0;
constexpr std::uint32_t kFailed = 0x4001;
constexpr std::uint32_t kNotFound = 0x4003;
} // namespace AppResultCode

// What a request to the handheld application came to; the message says why it was refused.
struct CAppResult {
    std::uint32_t m_dwCode = AppResultCode::kDone;
    std::string m_strMessage;
    // The device could not be written (CDeviceWriteError): not a refusal but a failure of the
    // HotSync.
    bool m_bWriteFailed = false;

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
