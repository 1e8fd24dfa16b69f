/*
 * Checks how the user owning the other end of a TCP connection is found, first on literal socket
 * tables and then on live loopback sockets, and what a desktop does with a caller it turns away.
 * ConnectTo makes the bare callers, while the tests of whole commands run the hotsync program and
 * judge it by exit code and printed text. Listeners bind port 0 so that the system picks a free
 * port. In both refusal tests order matters: the caller to be refused has to connect before the
 * good handheld calls.
 */
#include <arpa/inet.h>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "handheld/device/CHandheldDevice.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/CNetSyncHandheldTransport.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/LoopbackPeer.h"
#include "tests/dlp/ScriptedHandheld.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

CommandResult HotSync(const std::vector<std::string>& args) {
    return RunCommand(ORVANE_HOTSYNC_PATH, args);
}

STcpEnd Ipv4End(const char* address, std::uint16_t port) {
    STcpEnd end;
    end.m_address[10] = end.m_address[11] = 0xff;
    ::inet_pton(AF_INET, address, end.m_address.data() + 12);
    end.m_wPort = port;
    return end;
}

// Lines as /proc/net/tcp and /proc/net/tcp6 hold them (addresses in 32-bit words of a
// little-endian machine).
TEST(LoopbackPeerTest, TheOwnerOfTheSocketGoingThatWayIsFound) {
    // True only on a big-endian machine. The bytes 7F 00 00 01 read as a little-endian word print
    // as 0100007F.
    if (htonl(1) == 1) {
        GTEST_SKIP() << "the listing below is a little-endian machine's";
    }
    // Hexadecimal 9C40 is port 40000, 379E is 14238 and 9C41 is 40001. Rows 0 and 1 are the two
    // ends of one connection, owned by users 1000 and 2000. State 01 is established; row 2 is in
    // TIME_WAIT (06).
    const std::string tcp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid\n"
        "   0: 0100007F:9C40 0100007F:379E 01 00000000:00000000 00:00000000 00000000  1000 0 1\n"
        "   1: 0100007F:379E 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  2000 0 2\n"
        "   2: 0100007F:9C41 0100007F:379E 06 00000000:00000000 03:00000177 00000000     0 0 0\n";
    const STcpEnd caller = Ipv4End("127.0.0.1", 40000);
    const STcpEnd desktop = Ipv4End("127.0.0.1", 14238);
    // The first end is matched with the local column and the second with the remote one, so
    // swapping them finds the other row and its owner.
    EXPECT_EQ(FindSocketOwner(tcp, caller, desktop), 1000u);
    EXPECT_EQ(FindSocketOwner(tcp, desktop, caller), 2000u);
    // A connection no longer established tells no owner.
    EXPECT_EQ(FindSocketOwner(tcp, Ipv4End("127.0.0.1", 40001), desktop), std::nullopt);
    const std::string tcp6 =
        "  sl  local_address                         remote_address                        st\n"
        "   0: 0000000000000000FFFF00000100007F:9C40 0000000000000000FFFF00000100007F:379E 01 "
        "00000000:00000000 00:00000000 00000000  1001 0 3\n";
    // The same IPv4 ends are looked up here: in tcp6 their addresses stand in mapped form, with
    // FFFF0000 as the third word.
    EXPECT_EQ(FindSocketOwner(tcp6, caller, desktop), 1001u);
    EXPECT_EQ(FindSocketOwner("garbage\n1: x y 01 a b c d\n", caller, desktop), std::nullopt);
}

// Returns a connected socket that the caller must close, or -1. The kernel completes a loopback
// connection while it still waits in the listener's queue, so a test may call this before Accept
// on the same thread.
int ConnectTo(std::uint16_t port, bool ipv6) {
    const int caller = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage to{};
    socklen_t length = 0;
    if (ipv6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(to);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        ::inet_pton(AF_INET6, "::ffff:127.0.0.1", &v6.sin6_addr);
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(to);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    }
    return ::connect(caller, reinterpret_cast<sockaddr*>(&to), length) == 0 ? caller : -1;
}

TEST(LoopbackPeerTest, ACallerOfThisMachineIsFoundWithItsOwner) {
    CListeningSocket listener("127.0.0.1", 0);
    // An IPv4 socket, and an IPv6 one calling the IPv4 address (listed in tcp6).
    for (const bool ipv6 : {false, true}) {
        const int caller = ConnectTo(listener.Port(), ipv6);
        ASSERT_GE(caller, 0) << ipv6;
        const int accepted = listener.Accept(2s);
        EXPECT_EQ(PeerOwner(accepted), ::geteuid()) << ipv6;
        EXPECT_TRUE(ConnectionEnds(accepted).second.IsLoopback());
        // In the second round the caller's socket reports its own address as IPv6, so the two ends
        // are equal only when both families are brought to one form.
        EXPECT_EQ(ConnectionEnds(accepted).second, ConnectionEnds(caller).first);
        ::close(accepted);
        ::close(caller);
    }
}

// A caller the desktop refuses is hung up on, and the desktop waits on for the next one.
TEST(LoopbackPeerTest, ARefusedCallerIsHungUpOnAndTheWaitGoesOn) {
    CTempDir dir;
    const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), CDeviceSettings());
    CListeningSocket listener("127.0.0.1", 0);
    // Connected before the scripted handheld exists, so it is first in the listener's queue.
    const int refused = ConnectTo(listener.Port(), false);
    ASSERT_GE(refused, 0);
    CScriptedHandheld handheld(device, listener.Port(), [](const SDlpRequest&, SDlpResponse&) {});
    std::size_t asked = 0;
    {
        // The lambda decides on each caller: asked++ > 0 is false for the first, which is refused,
        // and true for the second.
        CHandheldConnection connection(listener, EConnectionForm::NetSync, 10s, 5s,
                                       [&](int) { return asked++ > 0; });
        CDlpSession session(connection.Transport());
        session.ReadSysInfo();
        session.EndOfSync();
    }
    EXPECT_EQ(handheld.Finish(), "");
    EXPECT_EQ(asked, 2u);
    char byte = 0;
    // recv gives 0 once the other side has closed; on a line still open it would block.
    EXPECT_EQ(::recv(refused, &byte, 1, 0), 0); // hung up
    ::close(refused);
}

// NetSync has no password: on this machine only the user's own processes may call.
TEST(LoopbackPeerTest, ACallerOfAnotherUserIsRefusedWithALogLine) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a process of another user needs root";
    }
    CTempHome home;
    const std::string device = home.Path() + "/palm";
    ASSERT_EQ(HotSync({"device", "create", device}).exitCode, 0);
    // The temporary listener is gone at the end of this statement, which leaves the number for the
    // program to bind.
    const std::uint16_t port = CListeningSocket("127.0.0.1", 0).Port();
    // The child writes one byte here once it is connected, and the good handheld is held back
    // until that byte arrives.
    int called[2];
    ASSERT_EQ(::pipe(called), 0);
    // Forked before this test starts its thread. The child's exit codes tell the failures apart: 2
    // for the user change, 3 for never connecting, 4 for the pipe.
    const pid_t other = ::fork();
    if (other == 0) {
        // nobody calls first, says so, and holds the line.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        // The desktop starts only after the fork, so calls are repeated: 2000 tries 10 ms apart
        // are at least 20 seconds.
        for (int attempt = 0; attempt < 2000; ++attempt) {
            const int fd = ConnectTo(port, false);
            if (fd >= 0) {
                const bool told = ::write(called[1], "x", 1) == 1;
                ::sleep(3);
                ::_exit(told ? 0 : 4);
            }
            ::usleep(10000);
        }
        ::_exit(3);
    }
    ::close(called[1]);
    auto list = std::async(std::launch::async, [&] {
        return HotSync({"net", "list", "--port", std::to_string(port), "--wait", "20"});
    });
    char byte = 0;
    // The parent has closed its own write end, so read returns 0 instead of blocking if the child
    // exits without calling.
    EXPECT_EQ(::read(called[0], &byte, 1), 1);
    ::close(called[0]);
    const CommandResult connected =
        HotSync({"device", "connect", device, "127.0.0.1:" + std::to_string(port), "--wait", "20"});
    const CommandResult listed = list.get();
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Refusing one caller does not fail the command: it goes on to serve the handheld that calls
    // next.
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(connected.exitCode, 0) << connected.err;
    EXPECT_NE(listed.err.find("Refused a connection from 127.0.0.1:"), std::string::npos)
        << listed.err;
    EXPECT_NE(listed.err.find("belongs to user 65534"), std::string::npos) << listed.err;
}

// Beyond loopback anyone may call, and the desktop says so.
TEST(LoopbackPeerTest, ListeningBeyondLoopbackSaysAnyHostMayConnect) {
    const std::string port = std::to_string(CListeningSocket("127.0.0.1", 0).Port());
    const CommandResult open =
        HotSync({"net", "list", "--listen", "0.0.0.0", "--port", port, "--wait", "0.1"});
    // Nobody calls within 0.1 seconds, so only the printed line is checked and not the exit code.
    EXPECT_NE(open.err.find("any host that reaches it may connect"), std::string::npos) << open.err;
    const CommandResult loopback = HotSync({"net", "list", "--port", port, "--wait", "0.1"});
    EXPECT_EQ(loopback.err.find("any host"), std::string::npos) << loopback.err;
}

} // namespace
