#include "handheld/dlp/CSerialTransport.h"

#include <algorithm>
#include <string>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/CmpMessage.h"
#include "handheld/dlp/PadpFragment.h"
#include "handheld/dlp/SlpPacket.h"

std::pair<std::uint8_t, SPadpFragment> CSerialTransport::ReadFragment() {
    for (;;) {
        if (auto fragment = ReadPacket()) {
            return *fragment;
        }
    }
}

std::optional<std::pair<std::uint8_t, SPadpFragment>> CSerialTransport::ReadPacket() {
    const SSlpPacket packet = SSlpPacket::Read(m_reader);
    if (packet.m_bType != SSlpPacket::kTypePadp) {
        return std::nullopt;
    }
    return std::make_pair(packet.m_bXid, SPadpFragment::Decode(packet.m_body));
}

void CSerialTransport::Acknowledge(std::uint8_t xid, std::uint32_t size) {
    SPadpFragment ack;
    ack.m_bType = SPadpFragment::kAck;
    ack.m_dwSize = size;
    SSlpPacket packet;
    packet.m_bXid = xid;
    packet.m_body = ack.Encode();
    m_stream.Write(packet.Encode());
}

void CSerialTransport::TakeData(std::uint8_t xid, const SPadpFragment& fragment) {
    Acknowledge(xid, fragment.m_dwSize);
    if ((!m_bAnyXid && xid != m_bXid) || m_bComplete) {
        return; // a repeat of an earlier message
    }
    if (fragment.IsFirst()) {
        if (m_expectedSize) {
            return; // the first fragment again
        }
        if (fragment.m_dwSize > kMaxMessageSize) {
            throw CDlpProtocolError("PADP message size " + std::to_string(fragment.m_dwSize) +
                                    " is beyond any DLP message");
        }
        m_bXid = xid;
        m_bAnyXid = false;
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

void CSerialTransport::AnswerWaiting() {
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

bool CSerialTransport::AwaitAck(std::uint8_t xid) {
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
            throw CDlpProtocolError("the handheld aborted the connection");
        }
    }
}

void CSerialTransport::SendFragment(std::uint8_t xid, const SPadpFragment& fragment) {
    SSlpPacket packet;
    packet.m_bXid = xid;
    packet.m_body = fragment.Encode();
    const std::vector<std::uint8_t> bytes = packet.Encode();
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        m_stream.Write(bytes);
        if (AwaitAck(xid)) {
            return;
        }
    }
    throw CDlpTimeout("the handheld did not acknowledge transaction " + std::to_string(xid) +
                      " after " + std::to_string(kSendAttempts) + " attempts");
}

void CSerialTransport::SendMessage(std::uint8_t xid, std::span<const std::uint8_t> message) {
    std::size_t offset = 0;
    do {
        const std::size_t count = std::min(kFragmentSize, message.size() - offset);
        SPadpFragment fragment;
        fragment.m_bFlags = static_cast<std::uint8_t>(
            (offset == 0 ? SPadpFragment::kFirst : 0) |
            (offset + count == message.size() ? SPadpFragment::kLast : 0));
        fragment.m_dwSize = static_cast<std::uint32_t>(offset == 0 ? message.size() : offset);
        fragment.m_data.assign(message.begin() + static_cast<long>(offset),
                               message.begin() + static_cast<long>(offset + count));
        SendFragment(xid, fragment);
        offset += count;
    } while (offset < message.size());
}

std::vector<std::uint8_t> CSerialTransport::ReceiveMessage() {
    while (!m_bComplete) {
        const auto [xid, fragment] = ReadFragment();
        if (fragment.m_bType == SPadpFragment::kData) {
            TakeData(xid, fragment);
        } else if (fragment.m_bType == SPadpFragment::kAbort) {
            throw CDlpProtocolError("the handheld aborted the connection");
        }
    }
    return m_incoming;
}

void CSerialTransport::Open() {
    m_bAnyXid = true;
    const SCmpMessage wakeup = SCmpMessage::Decode(ReceiveMessage());
    if (wakeup.m_bType != SCmpMessage::kWakeup) {
        throw CDlpProtocolError("the handheld's opening is not a CMP wakeup");
    }
    SCmpMessage init;
    init.m_bFlags = SCmpMessage::kChangeBaud | SCmpMessage::kLongPackets;
    init.m_dwBaudRate = kBaudRate;
    // The init keeps the wakeup's transaction id; repeats of the wakeup are still answered.
    AnswerWaiting();
    SendMessage(m_bXid, init.Encode());
}

void CSerialTransport::Send(std::span<const std::uint8_t> message) {
    AnswerWaiting();
    m_bXid = m_bXid == 0xff ? 1 : static_cast<std::uint8_t>(m_bXid + 1);
    m_expectedSize.reset();
    m_incoming.clear();
    m_bComplete = false;
    SendMessage(m_bXid, message);
}

std::vector<std::uint8_t> CSerialTransport::Receive() {
    return ReceiveMessage();
}

void CSerialTransport::Close() {
    // The handheld repeats its last answer until it sees the acknowledgement; answer until it
    // hangs up or falls quiet.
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
