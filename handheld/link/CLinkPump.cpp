#include "handheld/link/CLinkPump.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>

#include "hotsync/dlp/CSocketStream.h"

namespace {

constexpr std::size_t kReadSize = 65536;

ELinkEnd Other(ELinkEnd end) {
    return end == ELinkEnd::Handheld ? ELinkEnd::Desktop : ELinkEnd::Handheld;
}

timespec ToTimespec(std::chrono::nanoseconds wait) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((wait - seconds).count())};
}

} // namespace

void CLinkPump::DeliverDue() {
    for (const ELinkEnd end : {ELinkEnd::Handheld, ELinkEnd::Desktop}) {
        if (m_gone == end) {
            m_relay.Drop(end);
            continue;
        }
        const std::vector<std::uint8_t> bytes = m_relay.Deliver(end);
        if (!bytes.empty() && SendAll(Fd(end), bytes, kWriteTimeout) != ESendResult::Sent) {
            m_relay.Drop(end);
            if (!m_gone) {
                m_gone = end;
            }
        }
    }
}

void CLinkPump::ReadFrom(ELinkEnd end) {
    std::array<std::uint8_t, kReadSize> bytes;
    ssize_t got = 0;
    do {
        got = ::recv(Fd(end), bytes.data(), bytes.size(), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
    }
    if (got <= 0) {
        m_gone = end; // hung up, or the connection broke
        return;
    }
    m_relay.Take(end, std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(got)));
}

void CLinkPump::Wait() {
    std::array<pollfd, 2> entries{};
    std::array<ELinkEnd, 2> ends{};
    nfds_t count = 0;
    // After a hang-up nothing more is read: it would have nowhere to go.
    for (const ELinkEnd end : {ELinkEnd::Handheld, ELinkEnd::Desktop}) {
        if (!m_gone) {
            entries[count] = {Fd(end), POLLIN, 0};
            ends[count++] = end;
        }
    }
    timespec timeout{};
    const std::optional<CLinkRelay::TimePoint> due = m_relay.NextDue();
    if (due) {
        timeout = ToTimespec(std::max(std::chrono::nanoseconds(0),
                                      std::chrono::nanoseconds(*due - m_relay.Clock().Now())));
    }
    const int ready = ::ppoll(entries.data(), count, due ? &timeout : nullptr, nullptr);
    if (ready <= 0) {
        return; // the next bytes are due, or a signal came
    }
    for (nfds_t i = 0; i < count; ++i) {
        if (entries[i].revents != 0) {
            ReadFrom(ends[i]);
        }
    }
}

void CLinkPump::DrainAfterHangUp(ELinkEnd end) {
    ::shutdown(Fd(end), SHUT_WR);
    std::array<std::uint8_t, kReadSize> bytes;
    for (;;) {
        pollfd entry{Fd(end), POLLIN, 0};
        const int ready = ::poll(
            &entry, 1,
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(kQuietAfterHangUp).count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || ::recv(Fd(end), bytes.data(), bytes.size(), 0) <= 0) {
            return;
        }
    }
}

void CLinkPump::Run() {
    // Wake-ups on time to the microsecond: the default slack of 50 us would add up over the
    // thousands of pieces a HotSync sends.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    for (;;) {
        DeliverDue();
        if (m_gone && !m_relay.Carrying(Other(*m_gone))) {
            break;
        }
        Wait();
    }
    DrainAfterHangUp(Other(*m_gone));
}
