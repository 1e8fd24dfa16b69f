#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>
#include <thread>

// A null-modem cable between two serial lines made of pseudo-terminals, for a desktop and a
// simulated handheld that each open a line by its path: a thread copies the bytes between the
// two masters, noting the rate the sending end's line was set to as the bytes pass, and can
// cut the cable or stop the handheld's side after a number of bytes. Each line is held open
// here in raw mode, so that what one side writes before the other has opened its end waits
// for it, as a handheld's wakeup waits in a port's buffer.
class CPtyNullModem {
public:
    enum class EEnd { Desktop, Handheld };
    // What happens once the handheld has sent a number of bytes: nothing, the cable pulled
    // (both lines hang up), or its bytes no longer reach the desktop.
    enum class EFault { None, Cut, Silence };

    CPtyNullModem();
    ~CPtyNullModem();
    CPtyNullModem(const CPtyNullModem&) = delete;
    CPtyNullModem& operator=(const CPtyNullModem&) = delete;

    // Set before either side starts.
    void FaultAfter(EFault fault, std::size_t handheldBytes);

    // The path an end opens (/dev/pts/N).
    std::string Path(EEnd end) const;
    // An end's line settings now, and the rate they name.
    termios Settings(EEnd end) const;
    std::uint32_t Rate(EEnd end) const;
    // The rate of the sending end when its first and its last bytes passed (0: none passed).
    std::uint32_t FirstRate(EEnd from) const { return m_ends[Index(from)].m_firstRate; }
    std::uint32_t LastRate(EEnd from) const { return m_ends[Index(from)].m_lastRate; }

private:
    struct SEnd {
        int m_master = -1;
        int m_slave = -1;
        std::string m_strPath;
        std::atomic<std::uint32_t> m_firstRate{0};
        std::atomic<std::uint32_t> m_lastRate{0};
    };

    static std::size_t Index(EEnd end) { return end == EEnd::Desktop ? 0 : 1; }
    void Relay();
    // Copies what waits on from's master to the other one; false once the cable is cut.
    bool Carry(std::size_t from);

    SEnd m_ends[2];
    EFault m_fault = EFault::None;
    std::size_t m_faultAfter = 0;
    std::size_t m_handheldBytes = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
