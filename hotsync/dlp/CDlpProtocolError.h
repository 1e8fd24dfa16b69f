#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The bytes from the handheld do not follow the protocol (bad signature or checksum, a length
// beyond the packet, an unexpected packet), or the connection ended.
class CDlpProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handheld did not answer within the bounded wait.
class CDlpTimeout : public CDlpProtocolError {
public:
    using CDlpProtocolError::CDlpProtocolError;
};

// An answer beyond what a handheld can hold (a record above 64 KB, a database larger than any
// handheld's memory): refused before it takes more memory or disk. The connection itself is
// still in step, so the sync can end in order.
class CDlpLimitError : public CDlpProtocolError {
public:
    using CDlpProtocolError::CDlpProtocolError;
};

// An answer whose arguments do not follow the call's layout (truncated, a length or count
// beyond the data it came with): refused, naming the call, as an answer beyond the limits is;
// the messages around it are in step, so the sync can end in order.
class CDlpDamagedAnswerError : public CDlpLimitError {
public:
    using CDlpLimitError::CDlpLimitError;
};

// A peer's address names no host: unlike a refused call, waiting will not change it.
class CDlpAddressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handheld carried out a DLP call and answered with an error code (or would have).
class CDlpCallError : public std::runtime_error {
public:
    CDlpCallError(const std::string& call, std::uint16_t code);
    // A call the desktop did not send, knowing the handheld would refuse it: why, in words.
    CDlpCallError(const std::string& call, std::uint16_t code, const std::string& why);

    std::uint16_t Code() const { return m_wCode; }

private:
    std::uint16_t m_wCode;
};
