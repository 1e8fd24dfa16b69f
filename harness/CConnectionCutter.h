#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

// A loopback port no one listens on now.
std::uint16_t FreeLoopbackPort();

// A relay on loopback between a handheld and the desktop that cuts the connection at a chosen
// moment, as a pulled cable or a lost network would: both programs run on and see the
// connection break off. The handheld calls Port(); what it sends goes to the desktop's port
// (called again until the desktop listens) and back.
class CConnectionCutter {
public:
    // Cuts `cutAfter` after the handheld and the desktop are connected, whatever has been
    // carried by then.
    CConnectionCutter(std::uint16_t desktopPort, std::chrono::microseconds cutAfter);
    ~CConnectionCutter();
    CConnectionCutter(const CConnectionCutter&) = delete;
    CConnectionCutter& operator=(const CConnectionCutter&) = delete;

    std::uint16_t Port() const { return m_wPort; }

private:
    void Relay();
    // False when no handheld called or the relay is stopped.
    bool WaitForHandheld() const;
    // The desktop's connection, or -1 when it does not listen.
    int ConnectToDesktop() const;

    std::uint16_t m_wDesktopPort;
    std::chrono::microseconds m_cutAfter;
    int m_listener = -1;
    std::uint16_t m_wPort = 0;
    int m_stop[2] = {-1, -1}; // written to by the destructor
    std::thread m_thread;
};
