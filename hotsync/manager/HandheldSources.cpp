#include "hotsync/manager/HandheldSources.h"

#include <arpa/inet.h>
#include <cstdio>
#include <unistd.h>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CSerialLineConnection.h"
#include "hotsync/dlp/LoopbackPeer.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/usb/CLibUsbBus.h"
#include "hotsync/usb/CUsbHandheldConnection.h"

namespace {

bool IsLoopbackAddress(const std::string& ipv4) {
    in_addr address{};
    return ::inet_pton(AF_INET, ipv4.c_str(), &address) == 1 &&
           (ntohl(address.s_addr) >> 24) == 127;
}

// NetSync has no password: a caller on this machine must be a process of this user. One from
// the loopback address that the kernel does not list is refused as well; one from another host
// (only when listening beyond loopback, on purpose) is let in.
bool IsOwnCaller(int fd) {
    const STcpEnd remote = ConnectionEnds(fd).second;
    const std::optional<uid_t> owner = PeerOwner(fd);
    if (owner ? *owner == ::geteuid() : !remote.IsLoopback()) {
        return true;
    }
    std::fprintf(stderr, "Refused a connection from %s: %s\n", remote.Text().c_str(),
                 owner ? ("its process belongs to user " + std::to_string(*owner) +
                          ", and only this user's may take part in a HotSync")
                             .c_str()
                       : "no process of this machine could be found for it");
    return false;
}

const char* FormName(EConnectionForm form) {
    return form == EConnectionForm::Serial ? "serial over TCP" : "NetSync";
}

} // namespace

CTcpHandheldSource::CTcpHandheldSource(const std::string& address, std::uint16_t port,
                                       EConnectionForm form, std::chrono::milliseconds timeout,
                                       bool once)
    : m_strAddress(address), m_form(form), m_timeout(timeout), m_bOnce(once) {
    try {
        m_listener = std::make_unique<CListeningSocket>(address, port);
    } catch (const CDlpProtocolError& error) {
        throw CHotSyncFailure(std::string(error.what()) +
                              " (another HotSync may be listening there; --port picks another)");
    }
    m_wPort = m_listener->Port();
    if (!IsLoopbackAddress(address)) {
        std::fprintf(stderr,
                     "Listening on %s: any host that reaches it may connect (NetSync has no "
                     "password)\n",
                     address.c_str());
    }
}

CTcpHandheldSource::~CTcpHandheldSource() = default;

std::string CTcpHandheldSource::Text() const {
    return m_strAddress + ":" + std::to_string(m_wPort) + " (" + FormName(m_form) + ")";
}

void CTcpHandheldSource::Accept(std::chrono::milliseconds wait, const Use& use) {
    if (!m_listener) {
        throw CDlpTimeout("the port was closed after its handheld");
    }
    CHandheldConnection connection(*m_listener, m_form, wait, m_timeout, IsOwnCaller);
    if (m_bOnce) {
        m_listener.reset();
    }
    use(connection.Transport(),
        std::string(FormName(m_form)) + " on " + m_strAddress + ":" + std::to_string(m_wPort));
}

CSerialHandheldSource::CSerialHandheldSource(std::string device, std::chrono::milliseconds timeout)
    : m_strDevice(std::move(device)), m_timeout(timeout),
      m_line(std::make_unique<CSerialLineConnection>(m_strDevice, timeout)) {}

CSerialHandheldSource::~CSerialHandheldSource() = default;

void CSerialHandheldSource::Accept(std::chrono::milliseconds wait, const Use& use) {
    if (!m_line) {
        m_line = std::make_unique<CSerialLineConnection>(m_strDevice, m_timeout);
    }
    m_line->Open(wait);
    // The next handheld starts again at 9600 baud, on a line opened afresh.
    const std::unique_ptr<CSerialLineConnection> line = std::move(m_line);
    std::fprintf(stderr, "HotSync over %s at %u baud\n", m_strDevice.c_str(), line->Line().Rate());
    use(line->Transport(),
        "the serial line " + m_strDevice + " at " + std::to_string(line->Line().Rate()) + " baud");
}

CUsbHandheldSource::CUsbHandheldSource(std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_bus(std::make_unique<CLibUsbBus>()) {}

CUsbHandheldSource::~CUsbHandheldSource() = default;

void CUsbHandheldSource::Accept(std::chrono::milliseconds wait, const Use& use) {
    CUsbHandheldConnection connection(*m_bus, wait, m_timeout);
    const char* form = connection.Form() == EConnectionForm::Serial ? "serial" : "NetSync";
    std::fprintf(stderr, "HotSync over USB with %s (%s, %s)\n", connection.Model().m_szName,
                 connection.Id().Text().c_str(), form);
    if (connection.Form() != connection.Model().m_form) {
        std::fprintf(
            stderr, "Note: this handheld speaks %s, though its model is listed as speaking %s\n",
            form, connection.Model().m_form == EConnectionForm::Serial ? "serial" : "NetSync");
    }
    use(connection.Transport(),
        std::string("USB (") + connection.Model().m_szName + ", " + form + ")");
}
