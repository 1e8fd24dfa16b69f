/*
 * Models the line as two independent queues of timed pieces, one for each destination. Take stamps
 * incoming bytes with the moment they are due and queues them, NextDue tells the caller how long
 * it may wait, and Deliver hands over what has come due. The counts grow on the way: bytes and
 * turnarounds in Take, the carried time in Deliver. Nothing here locks, so calls from several
 * threads must be kept apart by the caller.
 */
#include "handheld/link/CLinkRelay.h"

#include <algorithm>
#include <cstdio>

namespace {

double Seconds(std::chrono::nanoseconds time) {
    return std::chrono::duration<double>(time).count();
}

ELinkEnd Other(ELinkEnd end) {
    return end == ELinkEnd::Handheld ? ELinkEnd::Desktop : ELinkEnd::Handheld;
}

} // namespace

std::chrono::nanoseconds SLinkCounts::LineTime(const SLinkRate& rate) const {
    return rate.SendTime(m_toDesktop + m_toHandheld);
}

std::string SLinkCounts::Text(const SLinkRate& rate) const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%llu bytes to the desktop, %llu to the handheld, %llu turnaround%s; the bytes "
                  "need %.3f s on the line, carried in %.3f s",
                  static_cast<unsigned long long>(m_toDesktop),
                  static_cast<unsigned long long>(m_toHandheld),
                  static_cast<unsigned long long>(m_turnarounds), m_turnarounds == 1 ? "" : "s",
                  Seconds(LineTime(rate)), Seconds(m_carried));
    return text;
}

void CLinkRelay::Take(ELinkEnd from, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    const TimePoint now = m_clock.Now();
    if (!m_firstTaken) {
        m_firstTaken = now;
    }
    // The first bytes of a connection follow nothing and count as no turnaround: pieces from
    // desktop, handheld, handheld, desktop make two.
    if (m_lastFrom && *m_lastFrom != from) {
        ++m_counts.m_turnarounds;
    }
    m_lastFrom = from;
    const ELinkEnd to = Other(from);
    (to == ELinkEnd::Desktop ? m_counts.m_toDesktop : m_counts.m_toHandheld) += bytes.size();
    SDirection& direction = Direction(to);
    // The line sends these once it has sent what came before them this way.
    const TimePoint start = std::max(now, direction.m_lineFree);
    // At 115200 bit/s and 10 bits a byte, 1152 bytes hold the line for 100 ms; a second such piece
    // taken at 40 ms starts at 100 and frees the line at 200. The delay goes into the due time
    // only, so it does not hold up the next piece.
    direction.m_lineFree = start + m_rate.SendTime(bytes.size());
    direction.m_pieces.push_back(
        {direction.m_lineFree + m_rate.m_oneWayDelay, {bytes.begin(), bytes.end()}});
}

std::optional<CLinkRelay::TimePoint> CLinkRelay::NextDue() const {
    std::optional<TimePoint> next;
    for (const SDirection& direction : m_directions) {
        if (!direction.m_pieces.empty() && (!next || direction.m_pieces.front().m_due < *next)) {
            next = direction.m_pieces.front().m_due;
        }
    }
    return next;
}

std::vector<std::uint8_t> CLinkRelay::Deliver(ELinkEnd to) {
    SDirection& direction = Direction(to);
    const TimePoint now = m_clock.Now();
    std::vector<std::uint8_t> bytes;
    // Due times never go backwards within a direction, so the front piece alone tells whether
    // anything is due.
    while (!direction.m_pieces.empty() && direction.m_pieces.front().m_due <= now) {
        // A queued piece means Take has set m_firstTaken, so it can be dereferenced below.
        const SPiece& piece = direction.m_pieces.front();
        bytes.insert(bytes.end(), piece.m_bytes.begin(), piece.m_bytes.end());
        // Counted to when the bytes were due, not to when the caller came to take them.
        m_counts.m_carried = std::max(m_counts.m_carried, piece.m_due - *m_firstTaken);
        direction.m_pieces.pop_front();
    }
    return bytes;
}
