#include "hotsync/dlp/CSerialLine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DescriptorWait.h"

namespace {

struct SLineSpeed {
    std::uint32_t m_dwRate;
    speed_t m_speed;
};

// The rates termios names, slowest first, from the slowest a HotSync uses to the fastest a
// USB-serial adapter commonly takes. The CMP rates 14400 and 28800 have no setting here: the
// next slower one is taken.
constexpr SLineSpeed kSpeeds[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

speed_t SpeedOf(std::uint32_t rate) {
    for (const SLineSpeed& speed : kSpeeds) {
        if (speed.m_dwRate == rate) {
            return speed.m_speed;
        }
    }
    throw CDlpProtocolError("a serial line cannot be set to " + std::to_string(rate) + " baud");
}

} // namespace

CSerialLine::CSerialLine(std::string device, std::chrono::milliseconds writeTimeout)
    : m_strDevice(std::move(device)), m_writeTimeout(writeTimeout) {
    // Not the controlling terminal of this process; non-blocking, so that every wait is a
    // bounded poll().
    m_fd = ::open(m_strDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const bool denied = errno == EACCES;
        throw CDlpProtocolError(
            "cannot open the serial line " + m_strDevice + ": " + std::strerror(errno) +
            (denied ? " (the user needs to be in the group that owns it, often dialout)" : ""));
    }
    if (::isatty(m_fd) == 0) {
        ::close(m_fd);
        throw CDlpProtocolError(m_strDevice + " is not a serial line (a terminal device)");
    }
    termios settings{};
    if (::tcgetattr(m_fd, &settings) != 0) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
        Fail("cannot read the settings of " + m_strDevice);
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | HUPCL);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    if (::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
        Fail("cannot set " + m_strDevice + " to raw bytes at 9600 baud");
    }
    m_dwRate = kOpeningRate;
    // No other program (a modem manager probing ports, a second HotSync) opens the line while
    // the HotSync has it. What came in before it was opened is kept: a handheld's wakeup.
    ::ioctl(m_fd, TIOCEXCL);
}

CSerialLine::~CSerialLine() {
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
}

void CSerialLine::Fail(const std::string& what) const {
    throw CDlpProtocolError(what + ": " + std::strerror(errno));
}

std::size_t CSerialLine::ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) {
    if (!WaitForDescriptor(m_fd, POLLIN, timeout)) {
        return 0;
    }
    ssize_t got = 0;
    do {
        got = ::read(m_fd, into.data(), into.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return 0;
    }
    // A hung-up line reads as the end of the file, or as EIO on some drivers.
    if (got == 0 || (got < 0 && errno == EIO)) {
        throw CDlpProtocolError("the serial line " + m_strDevice + " was lost (hung up)");
    }
    if (got < 0) {
        Fail("reading from " + m_strDevice);
    }
    return static_cast<std::size_t>(got);
}

void CSerialLine::Write(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitForDescriptor(m_fd, POLLOUT, m_writeTimeout)) {
                throw CDlpTimeout("the serial line " + m_strDevice + " took no data for " +
                                  std::to_string(m_writeTimeout.count()) + " ms");
            }
            continue;
        }
        if (n < 0 && errno == EIO) {
            throw CDlpProtocolError("the serial line " + m_strDevice + " was lost (hung up)");
        }
        if (n < 0) {
            Fail("writing to " + m_strDevice);
        }
        sent += static_cast<std::size_t>(n);
    }
}

bool CSerialLine::WaitForInput(std::chrono::milliseconds timeout) {
    return WaitForDescriptor(m_fd, POLLIN, timeout);
}

std::uint32_t CSerialLine::FastestUpTo(std::uint32_t rate) const {
    std::uint32_t fastest = 0;
    for (const SLineSpeed& speed : kSpeeds) {
        if (speed.m_dwRate <= rate) {
            fastest = speed.m_dwRate;
        }
    }
    return fastest;
}

void CSerialLine::Switch(std::uint32_t rate) {
    // The last bytes at the old rate (the CMP init or its acknowledgement) go out whole first.
    int drained = 0;
    do {
        drained = ::tcdrain(m_fd);
    } while (drained != 0 && errno == EINTR);
    SetRate(rate);
}

void CSerialLine::SetRate(std::uint32_t rate) {
    const speed_t speed = SpeedOf(rate);
    termios settings{};
    if (::tcgetattr(m_fd, &settings) != 0 || ::cfsetispeed(&settings, speed) != 0 ||
        ::cfsetospeed(&settings, speed) != 0 || ::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        Fail("cannot set " + m_strDevice + " to " + std::to_string(rate) + " baud");
    }
    m_dwRate = rate;
}
