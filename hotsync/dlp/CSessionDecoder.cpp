/*
 * Turns a recorded session into a list of packets in words, with the DLP messages they complete.
 * Decode runs DecodeSide over the handheld's whole stream and then the desktop's, so the list
 * first holds one side after the other; sorting by the chunk in which each packet ended merges
 * them. PairCalls relies on that order to match requests with responses. It runs only when no
 * problem has been noted, since a side that broke off would leave calls unpaired for that reason
 * alone.
 */
#include "hotsync/dlp/CSessionDecoder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CMemoryStream.h"
#include "hotsync/dlp/CStreamReader.h"
#include "hotsync/dlp/CmpMessage.h"
#include "hotsync/dlp/NetSyncPacket.h"
#include "hotsync/dlp/PadpFragment.h"
#include "hotsync/dlp/SlpPacket.h"

namespace {

// A NetSync session opens with three packets of the handheld and two of the desktop.
constexpr std::size_t kNetSyncOpeningFromHandheld = 3;
constexpr std::size_t kNetSyncOpeningFromDesktop = 2;

// digits is a minimum width, filled with zeros: Hex(10, 2) gives "0A".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string SideName(bool fromHandheld) {
    return fromHandheld ? "handheld" : "desktop";
}

// Puts a side's PADP fragments together into messages. A sender sends a fragment again until
// it sees the acknowledgement and sends nothing new before, so a repeat is the data fragment
// just before over again. Transaction ids come round after 255 messages: an id and bytes seen
// earlier in the session say nothing.
class CPadpAssembler {
public:
    // The message this fragment completes, if it does.
    std::optional<std::vector<std::uint8_t>> Take(std::uint8_t xid, const SPadpFragment& fragment,
                                                  std::string& note) {
        // This has to come before any state changes: a repeated first fragment would clear the
        // bytes gathered so far, and a repeated single-fragment message would be delivered twice.
        // Acks and tickles are not passed in, so they cannot come between a fragment and its
        // repeat.
        if (m_last && m_last->first == xid && m_last->second == fragment) {
            note = ", repeat";
            return std::nullopt;
        }
        m_last.emplace(xid, fragment);
        if (fragment.IsFirst()) {
            m_bytes.clear();
            // m_dwSize is the whole message's size in a first fragment and the fragment's offset
            // in a later one. A message of 1500 bytes may come as size 1500 with 1024 bytes, then
            // offset 1024 with 476: the offset equals what is gathered, and the sum matches
            // m_size.
            m_size = fragment.m_dwSize;
            m_bStarted = true;
        } else if (!m_bStarted || fragment.m_dwSize != m_bytes.size()) {
            throw CDlpProtocolError("PADP fragment at offset " + std::to_string(fragment.m_dwSize) +
                                    " does not follow on");
        }
        m_bytes.insert(m_bytes.end(), fragment.m_data.begin(), fragment.m_data.end());
        if (!fragment.IsLast()) {
            return std::nullopt;
        }
        // From here a fragment that is not a first one is refused until a new message starts.
        m_bStarted = false;
        if (m_bytes.size() != m_size) {
            throw CDlpProtocolError("PADP message of " + std::to_string(m_size) +
                                    " bytes ends after " + std::to_string(m_bytes.size()));
        }
        // The move leaves m_bytes in an unspecified state, which is harmless because the next
        // first fragment clears it before anything is appended.
        return std::move(m_bytes);
    }

private:
    // Kept after its message is complete, so a repeat of the final fragment is still recognised.
    std::optional<std::pair<std::uint8_t, SPadpFragment>> m_last;
    bool m_bStarted = false;
    std::uint32_t m_size = 0;
    std::vector<std::uint8_t> m_bytes;
};

std::string DescribeFragment(std::uint8_t xid, const SPadpFragment& fragment) {
    static const std::map<std::uint8_t, const char*> kTypes = {{SPadpFragment::kData, "data"},
                                                               {SPadpFragment::kAck, "ack"},
                                                               {SPadpFragment::kTickle, "tickle"},
                                                               {SPadpFragment::kAbort, "abort"}};
    const auto type = kTypes.find(fragment.m_bType);
    std::string text =
        "SLP xid " + std::to_string(xid) + ", PADP " +
        (type == kTypes.end() ? "type 0x" + Hex(fragment.m_bType, 2) : std::string(type->second));
    text += " flags 0x" + Hex(fragment.m_bFlags, 2);
    text += (fragment.IsFirst() ? " size " : " offset ") + std::to_string(fragment.m_dwSize);
    if (!fragment.m_data.empty()) {
        text += ", " + std::to_string(fragment.m_data.size()) + " bytes";
    }
    return text;
}

std::string DescribeCmp(const SCmpMessage& cmp) {
    static const std::map<std::uint8_t, const char*> kTypes = {{SCmpMessage::kWakeup, "wakeup"},
                                                               {SCmpMessage::kInit, "init"},
                                                               {SCmpMessage::kAbort, "abort"}};
    const auto type = kTypes.find(cmp.m_bType);
    return std::string("; CMP ") + (type == kTypes.end() ? "unknown" : type->second) + " flags 0x" +
           Hex(cmp.m_bFlags, 2) + " version " + std::to_string(cmp.m_bVersionMajor) + "." +
           std::to_string(cmp.m_bVersionMinor) + " baud " + std::to_string(cmp.m_dwBaudRate);
}

} // namespace

// Finds the chunk holding the byte that ends at offset, adding up the sizes of this side's chunks
// only. With chunks of 10 and 6 bytes, offset 10 is still in the first and 11 in the second. The
// index returned counts both sides' chunks, which makes packets of the two sides comparable.
std::size_t CSessionDecoder::ChunkAt(bool fromHandheld, std::size_t offset) const {
    std::size_t end = 0;
    for (std::size_t i = 0; i < m_recording.m_chunks.size(); ++i) {
        const SRecordedChunk& chunk = m_recording.m_chunks[i];
        if (chunk.m_bFromHandheld != fromHandheld) {
            continue;
        }
        end += chunk.m_bytes.size();
        if (end >= offset) {
            return i;
        }
    }
    return m_recording.m_chunks.size();
}

void CSessionDecoder::DecodeSide(bool fromHandheld, SDecodedSession& session) const {
    CMemoryStream stream(m_recording.Stream(fromHandheld));
    // The stream is in memory, so there is nothing to wait for.
    CStreamReader reader(stream, std::chrono::milliseconds(0));
    CPadpAssembler assembler;
    std::size_t netSyncCount = 0;
    bool cmpSeen = false;
    const std::size_t opening =
        fromHandheld ? kNetSyncOpeningFromHandheld : kNetSyncOpeningFromDesktop;
    while (reader.InputWaiting()) {
        // Taken before the packet is read, so that a problem names the packet's first byte.
        const std::size_t start = reader.Consumed();
        SDecodedPacket packet;
        packet.m_bFromHandheld = fromHandheld;
        std::optional<std::vector<std::uint8_t>> message;
        try {
            if (session.m_form == EConnectionForm::NetSync) {
                SNetSyncPacket net = SNetSyncPacket::Read(reader);
                packet.m_framing = "NetSync xid " + std::to_string(net.m_bXid) + ", " +
                                   std::to_string(net.m_payload.size()) + " bytes";
                // The opening packets are listed, but their payloads never reach the DLP decoder.
                if (netSyncCount++ < opening) {
                    packet.m_framing += ", opening exchange";
                } else {
                    message = std::move(net.m_payload);
                }
            } else {
                const SSlpPacket slp = SSlpPacket::Read(reader);
                if (slp.m_bType != SSlpPacket::kTypePadp) {
                    packet.m_framing =
                        "SLP xid " + std::to_string(slp.m_bXid) + ", type " +
                        std::to_string(slp.m_bType) +
                        (slp.m_bType == SSlpPacket::kTypeLoopback ? " (loopback)" : "");
                } else {
                    const SPadpFragment fragment = SPadpFragment::Decode(slp.m_body);
                    packet.m_framing = DescribeFragment(slp.m_bXid, fragment);
                    if (fragment.m_bType == SPadpFragment::kData) {
                        std::string note;
                        // Stays empty for a repeat or a fragment that does not end its message;
                        // such a packet is listed with its framing alone.
                        message = assembler.Take(slp.m_bXid, fragment, note);
                        packet.m_framing += note;
                    }
                }
                // The first message completed on each side of a serial session is read as CMP. The
                // reset keeps it from being decoded as DLP below.
                if (message && !cmpSeen) {
                    cmpSeen = true;
                    packet.m_framing += DescribeCmp(SCmpMessage::Decode(*message));
                    message.reset();
                }
            }
            if (message) {
                packet.m_dlp = DecodeDlpMessage(*message, fromHandheld);
            }
        } catch (const CDlpProtocolError& error) {
            session.m_problems.push_back(SideName(fromHandheld) + " stream at byte " +
                                         std::to_string(start) + ": " + error.what() +
                                         " (the rest of it is not decoded)");
            // Once the framing breaks, the start of the next packet is unknown. Packets already
            // listed stay; the one that failed is not added.
            return;
        }
        // Consumed() now stands just past this packet; bytes the reader has buffered beyond it are
        // not counted.
        packet.m_chunk = ChunkAt(fromHandheld, reader.Consumed());
        if (packet.m_dlp) {
            // Unlike broken framing, a problem inside a DLP message does not end the side: the
            // next packet's start is still known.
            for (const std::string& problem : packet.m_dlp->Problems()) {
                session.m_problems.push_back(SideName(fromHandheld) + " stream at byte " +
                                             std::to_string(start) + ": " + problem);
            }
        }
        session.m_packets.push_back(std::move(packet));
    }
}

// Walks the sorted packets with at most one request open. pending points into m_packets, so that
// vector must not change during the loop; only m_problems grows.
void CSessionDecoder::PairCalls(SDecodedSession& session) {
    // The desktop waits for each answer before its next request.
    const SDecodedPacket* pending = nullptr;
    const auto problem = [&](const SDecodedPacket& packet, const char* what) {
        session.m_problems.push_back(packet.m_dlp->m_name + what + " (chunk " +
                                     std::to_string(packet.m_chunk) + ")");
    };
    for (const SDecodedPacket& packet : session.m_packets) {
        if (!packet.m_dlp) {
            continue;
        }
        if (!packet.m_dlp->m_bResponse) {
            // The earlier request is reported and the new one takes its place as the open one.
            if (pending != nullptr) {
                problem(*pending, " request has no response");
            }
            pending = &packet;
        } else if (pending == nullptr || pending->m_dlp->m_bCommand != packet.m_dlp->m_bCommand) {
            // The open request, if there is one, stays open. A request followed only by a response
            // to another call therefore gives two problems: this one, and the missing response
            // after the loop.
            problem(packet, " response answers no request");
        } else {
            pending = nullptr;
        }
    }
    if (pending != nullptr) {
        problem(*pending, " request has no response");
    }
}

SDecodedSession CSessionDecoder::Decode() const {
    SDecodedSession session;
    session.m_form = m_recording.Form();
    DecodeSide(true, session);
    DecodeSide(false, session);
    // Several packets can end in one chunk; a stable sort keeps them in their stream's order.
    std::stable_sort(
        session.m_packets.begin(), session.m_packets.end(),
        [](const SDecodedPacket& a, const SDecodedPacket& b) { return a.m_chunk < b.m_chunk; });
    if (session.m_problems.empty()) {
        PairCalls(session);
    }
    return session;
}
