#pragma once

#include <chrono>
#include <string>

#include "hotsync/dlp/CSerialLine.h"
#include "hotsync/dlp/CSerialTransport.h"

// A handheld on a serial line (a cradle or cable on a serial port or USB-serial adapter): the
// line opened, the handheld's HotSync waited for, and the serial stack's opening done, the line
// then at the rate the CMP exchange agreed.
class CSerialLineConnection {
public:
    // Opens the line; throws CDlpProtocolError naming it when it cannot be had.
    CSerialLineConnection(const std::string& device, std::chrono::milliseconds timeout);

    // Waits for the handheld and does the opening; throws CDlpTimeout when no handheld calls
    // within wait, CDlpProtocolError when the opening fails.
    void Open(std::chrono::milliseconds wait);

    ITransport& Transport() { return m_transport; }
    const CSerialLine& Line() const { return m_line; }

private:
    CSerialLine m_line;
    CSerialTransport m_transport;
};
