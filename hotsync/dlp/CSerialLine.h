#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "hotsync/dlp/IByteStream.h"
#include "hotsync/dlp/ISerialLineRate.h"

// A serial line to a handheld (a serial port, a USB-serial adapter, a pseudo-terminal), owned:
// opened raw at 9600 baud, the rate every serial HotSync starts at, with the modem lines
// ignored (a cradle wires none that matter) and no flow control. Every wait is bounded, as on a
// socket; a line that goes away (an adapter unplugged, the far end of a pseudo-terminal
// closed) fails the next read or write with CDlpProtocolError.
class CSerialLine : public IByteStream, public ISerialLineRate {
public:
    static constexpr std::uint32_t kOpeningRate = 9600;
    static constexpr std::chrono::milliseconds kDefaultWriteTimeout{30000};

    // Throws CDlpProtocolError naming the device when it cannot be opened or is not a
    // terminal.
    explicit CSerialLine(std::string device,
                         std::chrono::milliseconds writeTimeout = kDefaultWriteTimeout);
    ~CSerialLine() override;
    CSerialLine(const CSerialLine&) = delete;
    CSerialLine& operator=(const CSerialLine&) = delete;

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // The rates the system can set a line to: 0 when rate is below all of them.
    std::uint32_t FastestUpTo(std::uint32_t rate) const override;
    void Switch(std::uint32_t rate) override;

    // Whether a byte came within timeout (left for the next read).
    bool WaitForInput(std::chrono::milliseconds timeout);
    std::uint32_t Rate() const { return m_dwRate; }
    const std::string& Device() const { return m_strDevice; }

private:
    [[noreturn]] void Fail(const std::string& what) const;
    void SetRate(std::uint32_t rate);

    std::string m_strDevice;
    int m_fd = -1;
    std::chrono::milliseconds m_writeTimeout;
    std::uint32_t m_dwRate = 0;
};
