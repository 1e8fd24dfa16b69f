/*
 * Joins two pseudo-terminals into a serial cable. The constructor opens both pairs and starts a
 * thread in Relay, which polls the two masters and lets Carry move waiting bytes across until the
 * destructor sets m_bStop or a Cut fault closes the masters. The rates seen are atomics because
 * tests read them while that thread writes them; the fault settings are plain members, so they
 * must be set before bytes flow.
 */
#include "PtyNullModem.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::uint32_t RateOf(speed_t speed) {
    struct SSpeed {
        speed_t m_speed;
        std::uint32_t m_dwRate;
    };
    // A speed_t is a code that need not equal the rate in numbers, hence the table.
    static constexpr SSpeed kSpeeds[] = {{B9600, 9600},     {B19200, 19200},   {B38400, 38400},
                                         {B57600, 57600},   {B115200, 115200}, {B230400, 230400},
                                         {B460800, 460800}, {B921600, 921600}};
    for (const SSpeed& known : kSpeeds) {
        if (known.m_speed == speed) {
            return known.m_dwRate;
        }
    }
    // Not 0, which in m_firstRate means that no bytes have passed.
    return 1; // a rate no line of a HotSync uses
}

void WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        // A write may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // the far end is gone; the test sees it in the commands' results
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

} // namespace

CPtyNullModem::CPtyNullModem() {
    for (SEnd& end : m_ends) {
        // O_CLOEXEC keeps commands started by a test from inheriting the master; a copy held there
        // would keep the line up after a Cut.
        end.m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char path[PATH_MAX];
        if (end.m_master < 0 || ::grantpt(end.m_master) != 0 || ::unlockpt(end.m_master) != 0 ||
            ::ptsname_r(end.m_master, path, sizeof path) != 0) {
            throw std::runtime_error("cannot make a pseudo-terminal");
        }
        end.m_strPath = path;
        end.m_slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings{};
        if (end.m_slave < 0 || ::tcgetattr(end.m_slave, &settings) != 0) {
            throw std::runtime_error("cannot open " + end.m_strPath);
        }
        // A rate neither side sets, so that a test sees which side set which.
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B38400);
        ::tcsetattr(end.m_slave, TCSANOW, &settings);
    }
    // Started last, once both ends are open, since Relay uses both masters at once.
    m_thread = std::thread([this] { Relay(); });
}

CPtyNullModem::~CPtyNullModem() {
    // The relay sees this within one 10 ms poll. The descriptors are closed only after the join,
    // so the thread never polls a closed one.
    m_bStop = true;
    m_thread.join();
    for (SEnd& end : m_ends) {
        // A Cut has already closed the masters and set them to -1.
        if (end.m_master >= 0) {
            ::close(end.m_master);
        }
        ::close(end.m_slave);
    }
}

void CPtyNullModem::FaultAfter(EFault fault, std::size_t handheldBytes) {
    m_fault = fault;
    m_faultAfter = handheldBytes;
}

std::string CPtyNullModem::Path(EEnd end) const {
    return m_ends[Index(end)].m_strPath;
}

termios CPtyNullModem::Settings(EEnd end) const {
    termios settings{};
    ::tcgetattr(m_ends[Index(end)].m_slave, &settings);
    return settings;
}

std::uint32_t CPtyNullModem::Rate(EEnd end) const {
    const termios settings = Settings(end);
    return RateOf(::cfgetospeed(&settings));
}

bool CPtyNullModem::Carry(std::size_t from) {
    SEnd& sender = m_ends[from];
    std::uint8_t buffer[4096];
    const ssize_t got = ::read(sender.m_master, buffer, sizeof buffer);
    // Nothing read is not a cut, so the relay goes on.
    if (got <= 0) {
        return true;
    }
    const std::uint32_t rate = Rate(from == 0 ? EEnd::Desktop : EEnd::Handheld);
    if (sender.m_firstRate == 0) {
        sender.m_firstRate = rate;
    }
    sender.m_lastRate = rate;
    std::size_t count = static_cast<std::size_t>(got);
    if (from == Index(EEnd::Handheld) && m_fault != EFault::None) {
        // With a limit of 100, 90 bytes passed and 30 read, 10 still go through and 20 are
        // dropped. Reaching exactly 100 does not trigger the fault; the next byte does. Under
        // Silence later reads then forward 0 bytes.
        if (m_handheldBytes + count > m_faultAfter) {
            count = m_faultAfter > m_handheldBytes ? m_faultAfter - m_handheldBytes : 0;
            WriteAll(m_ends[0].m_master, buffer, count);
            m_handheldBytes = m_faultAfter;
            if (m_fault == EFault::Cut) {
                // Closing the masters hangs both lines up.
                for (SEnd& end : m_ends) {
                    ::close(end.m_master);
                    end.m_master = -1;
                }
                return false;
            }
            return true;
        }
        m_handheldBytes += count;
    }
    WriteAll(m_ends[1 - from].m_master, buffer, count);
    return true;
}

void CPtyNullModem::Relay() {
    while (!m_bStop) {
        pollfd entries[2] = {{m_ends[0].m_master, POLLIN, 0}, {m_ends[1].m_master, POLLIN, 0}};
        if (::poll(entries, 2, 10) <= 0) {
            continue;
        }
        for (std::size_t from = 0; from < 2; ++from) {
            // After a cut the other entry names a closed descriptor, so the loop must end at once.
            if ((entries[from].revents & POLLIN) != 0 && !Carry(from)) {
                return;
            }
        }
    }
}
