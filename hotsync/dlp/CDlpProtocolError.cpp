/*
 * Words the two kinds of CDlpCallError: a code the handheld answered, and a call held back for a
 * stated reason.
 */
#include "hotsync/dlp/CDlpProtocolError.h"

#include "hotsync/dlp/DlpCalls.h"

CDlpCallError::CDlpCallError(const std::string& call, std::uint16_t code)
    : std::runtime_error(call + " failed on the handheld: " + DlpErrorName(code)), m_wCode(code) {}

CDlpCallError::CDlpCallError(const std::string& call, std::uint16_t code, const std::string& why)
    : std::runtime_error(call + " not sent: " + why), m_wCode(code) {}
