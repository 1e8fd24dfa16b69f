#include "hotsync/dlp/CPadpLink.h"

#include <algorithm>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/dlp/SlpPacket.h"

bool SExpectedXid::Accepts(std::uint8_t xid) const {
    switch (m_match) {
    case EMatch::Only:
        return xid == m_bXid;
    case EMatch::AnyBut:
        return xid != m_bXid;
    case EMatch::Any:
        break;
    }
    return true;
}

void CPadpLink::Expect(SExpectedXid expected) {
    m_expected = expected;
    m_expectedSize.reset();
    m_incoming.clear();
    m_bComplete = false;
}

std::pair<std::uint8_t, SPadpFragment> CPadpLink::ReadFragment() {
    for (;;) {
        if (auto fragment = ReadPacket()) {
            return *fragment;
        }
    }
}

std::optional<std::pair<std::uint8_t, SPadpFragment>> CPadpLink::ReadPacket() {
    const SSlpPacket packet = SSlpPacket::Read(m_reader);
    if (packet.m_bType != SSlpPacket::kTypePadp) {
        return std::nullopt;
    }
    return std::make_pair(packet.m_bXid, SPadpFragment::Decode(packet.m_body));
}

void CPadpLink::Write(std::uint8_t xid, const SPadpFragment& fragment) {
    SSlpPacket packet;
    packet.m_bXid = xid;
    packet.m_body = fragment.Encode();
    m_stream.Write(packet.Encode());
}

void CPadpLink::Acknowledge(std::uint8_t xid, const SPadpFragment& fragment) {
    SPadpFragment ack;
    ack.m_bType = SPadpFragment::kAck;
    ack.m_dwSize = fragment.m_dwSize;
    if (m_style.m_bAckEchoesFlags) {
        ack.m_bFlags = fragment.m_bFlags & ~SPadpFragment::kLongSize;
    }
    if (m_style.m_bLongSizes) {
        ack.m_bFlags |= SPadpFragment::kLongSize;
    }
    Write(xid, ack);
}

void CPadpLink::TakeData(std::uint8_t xid, const SPadpFragment& fragment) {
    Acknowledge(xid, fragment);
    if (m_bComplete || (m_expectedSize ? xid != m_bXid : !m_expected.Accepts(xid))) {
        return; // a repeat of an earlier message
    }
    if (fragment.IsFirst()) {
        if (m_expectedSize) {
            return; // the first fragment again
        }
        if (fragment.m_dwSize > ITransport::kMaxMessageSize) {
            throw CDlpProtocolError("PADP message size " + std::to_string(fragment.m_dwSize) +
                                    " is beyond any DLP message");
        }
        m_bXid = xid;
        m_expectedSize = fragment.m_dwSize;
    } else if (!m_expectedSize || fragment.m_dwSize < m_incoming.size()) {
        return; // a stray or repeated later fragment
    } else if (fragment.m_dwSize > m_incoming.size()) {
        throw CDlpProtocolError("PADP fragment at offset " + std::to_string(fragment.m_dwSize) +
                                " leaves a gap after " + std::to_string(m_incoming.size()) +
                                " bytes");
    }
    if (fragment.m_data.size() > *m_expectedSize - m_incoming.size()) {
        throw CDlpProtocolError("PADP fragments run beyond the message size " +
                                std::to_string(*m_expectedSize));
    }
    m_incoming.insert(m_incoming.end(), fragment.m_data.begin(), fragment.m_data.end());
    if (fragment.IsLast()) {
        if (m_incoming.size() != *m_expectedSize) {
            throw CDlpProtocolError("PADP message ends after " + std::to_string(m_incoming.size()) +
                                    " of " + std::to_string(*m_expectedSize) + " bytes");
        }
        m_bComplete = true;
    }
}

void CPadpLink::AnswerWaiting() {
    // Only whole packets: the rest of a packet cut short comes with the next answer.
    while (
        m_reader.HasBuffered(SSlpPacket::kHeaderSize) &&
        m_reader.HasBuffered(SSlpPacket::SizeFromHeader(m_reader.Peek(SSlpPacket::kHeaderSize)))) {
        const auto packet = ReadPacket();
        if (packet && packet->second.m_bType == SPadpFragment::kData) {
            TakeData(packet->first, packet->second);
        }
    }
}

bool CPadpLink::AwaitAck(std::uint8_t xid) {
    for (;;) {
        std::pair<std::uint8_t, SPadpFragment> next;
        try {
            next = ReadFragment();
        } catch (const CDlpTimeout&) {
            return false;
        }
        const auto& [gotXid, fragment] = next;
        if (fragment.m_bType == SPadpFragment::kAck && gotXid == xid) {
            return true;
        }
        if (fragment.m_bType == SPadpFragment::kData) {
            TakeData(gotXid, fragment);
        } else if (fragment.m_bType == SPadpFragment::kAbort) {
            throw CDlpProtocolError(m_strPeer + " aborted the connection");
        }
    }
}

void CPadpLink::SendFragment(std::uint8_t xid, const SPadpFragment& fragment) {
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        Write(xid, fragment);
        if (AwaitAck(xid)) {
            return;
        }
    }
    throw CDlpTimeout(m_strPeer + " did not acknowledge transaction " + std::to_string(xid) +
                      " after " + std::to_string(kSendAttempts) + " attempts");
}

void CPadpLink::Send(std::uint8_t xid, std::span<const std::uint8_t> message) {
    std::size_t offset = 0;
    do {
        const std::size_t count = std::min(m_style.m_fragmentSize, message.size() - offset);
        SPadpFragment fragment;
        fragment.m_bFlags = static_cast<std::uint8_t>(
            (offset == 0 ? SPadpFragment::kFirst : 0) |
            (offset + count == message.size() ? SPadpFragment::kLast : 0) |
            (m_style.m_bLongSizes ? SPadpFragment::kLongSize : 0));
        fragment.m_dwSize = static_cast<std::uint32_t>(offset == 0 ? message.size() : offset);
        fragment.m_data.assign(message.begin() + static_cast<long>(offset),
                               message.begin() + static_cast<long>(offset + count));
        SendFragment(xid, fragment);
        offset += count;
    } while (offset < message.size());
}

std::pair<std::uint8_t, std::vector<std::uint8_t>> CPadpLink::Receive() {
    while (!m_bComplete) {
        const auto [xid, fragment] = ReadFragment();
        if (fragment.m_bType == SPadpFragment::kData) {
            TakeData(xid, fragment);
        } else if (fragment.m_bType == SPadpFragment::kAbort) {
            throw CDlpProtocolError(m_strPeer + " aborted the connection");
        }
    }
    return {m_bXid, m_incoming};
}

void CPadpLink::AnswerUntilQuiet() {
    try {
        for (;;) {
            const auto [xid, fragment] = ReadFragment();
            if (fragment.m_bType == SPadpFragment::kData) {
                TakeData(xid, fragment);
            }
        }
    } catch (const CDlpProtocolError&) {
        // Hung up or quiet: the session is over either way.
    }
}
