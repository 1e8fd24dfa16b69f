#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handheld/link/ILinkClock.h"
#include "handheld/link/SLinkRate.h"

// The two ends of a link.
enum class ELinkEnd { Handheld, Desktop };

// What a link carried: bytes each way, turnarounds (the times the bytes changed direction), and
// the time from the first byte taken to the last one delivered.
struct SLinkCounts {
    std::uint64_t m_toDesktop = 0;
    std::uint64_t m_toHandheld = 0;
    std::uint64_t m_turnarounds = 0;
    std::chrono::nanoseconds m_carried{0};

    // The time the line needs to send the bytes of both directions one after the other: what
    // a protocol that waits for each answer cannot go below.
    std::chrono::nanoseconds LineTime(const SLinkRate& rate) const;
    // "41234 bytes to the desktop, 6543 to the handheld, 812 turnarounds; ...": printable.
    std::string Text(const SLinkRate& rate) const;
};

// A line of a given rate and one-way delay between a handheld and a desktop, in each direction
// apart (a serial line and a network both carry both ways at once). Bytes taken in from one end
// go out, after what that direction carries already, at the line's rate; each piece reaches
// the other end whole, once its last byte has been sent and the delay has passed. It keeps no
// connection of its own: CLinkPump moves the bytes between sockets.
class CLinkRelay {
public:
    using TimePoint = ILinkClock::TimePoint;

    CLinkRelay(SLinkRate rate, const ILinkClock& clock) : m_rate(rate), m_clock(clock) {}

    // Bytes that have come in from one end just now.
    void Take(ELinkEnd from, std::span<const std::uint8_t> bytes);
    // When the next bytes reach their end; nothing when the line is empty.
    std::optional<TimePoint> NextDue() const;
    // The bytes that have reached the given end by now, in order, taken off the line.
    std::vector<std::uint8_t> Deliver(ELinkEnd to);
    // Whether bytes are still on their way to the given end.
    bool Carrying(ELinkEnd to) const { return !Direction(to).m_pieces.empty(); }
    // Drops what is on its way to an end that has gone.
    void Drop(ELinkEnd to) { Direction(to).m_pieces.clear(); }

    const SLinkRate& Rate() const { return m_rate; }
    const ILinkClock& Clock() const { return m_clock; }
    const SLinkCounts& Counts() const { return m_counts; }

private:
    struct SPiece {
        TimePoint m_due;
        std::vector<std::uint8_t> m_bytes;
    };
    struct SDirection {
        TimePoint m_lineFree{};
        std::deque<SPiece> m_pieces;
    };

    SDirection& Direction(ELinkEnd to) { return m_directions[to == ELinkEnd::Desktop ? 0 : 1]; }
    const SDirection& Direction(ELinkEnd to) const {
        return m_directions[to == ELinkEnd::Desktop ? 0 : 1];
    }

    SLinkRate m_rate;
    const ILinkClock& m_clock;
    std::array<SDirection, 2> m_directions;
    std::optional<ELinkEnd> m_lastFrom;
    std::optional<TimePoint> m_firstTaken;
    SLinkCounts m_counts;
};
