#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hotsync/dlp/CStreamReader.h"
#include "hotsync/dlp/PadpFragment.h"

// Which transaction ids the next message may come on: the desktop waits for the answer on its
// request's id; the handheld takes any request but a repeat of the one it answered last.
struct SExpectedXid {
    enum class EMatch { Any, Only, AnyBut };

    EMatch m_match = EMatch::Any;
    std::uint8_t m_bXid = 0;

    static SExpectedXid Any() { return {}; }
    static SExpectedXid Only(std::uint8_t xid) { return {EMatch::Only, xid}; }
    static SExpectedXid AnyBut(std::uint8_t xid) { return {EMatch::AnyBut, xid}; }
    bool Accepts(std::uint8_t xid) const;
};

// How one side writes its fragments. Handhelds write long sizes once the desktop's init allows
// them, fragments of 1 KB, and acknowledgements that repeat the flags of what they acknowledge;
// the desktop writes short sizes where they fit and acknowledges as a single fragment.
struct SPadpStyle {
    std::size_t m_fragmentSize = 512;
    bool m_bLongSizes = false;
    bool m_bAckEchoesFlags = false;
};

// PADP over SLP on a byte stream, for either side of a serial HotSync. A message goes out in
// fragments, each sent again until the peer acknowledges it; every data fragment that comes in
// is acknowledged, repeats included (the peer sends again until it sees the acknowledgement),
// and only the message expected now is kept.
class CPadpLink {
public:
    // A fragment is sent this many times in all before the peer counts as gone.
    static constexpr int kSendAttempts = 3;

    // peer names the other side in errors ("the handheld").
    CPadpLink(IByteStream& stream, std::chrono::milliseconds timeout, SPadpStyle style,
              std::string peer)
        : m_stream(stream), m_reader(stream, timeout, peer), m_style(style),
          m_strPeer(std::move(peer)) {}

    void SetStyle(SPadpStyle style) { m_style = style; }
    // From now on keeps only a message on these ids; forgets the message taken before.
    void Expect(SExpectedXid expected);
    // Throws CDlpTimeout when a fragment stays unacknowledged after kSendAttempts.
    void Send(std::uint8_t xid, std::span<const std::uint8_t> message);
    // The expected message once whole, and its transaction id. Throws CDlpTimeout when the peer
    // falls quiet, CDlpProtocolError for broken framing or a PADP abort.
    std::pair<std::uint8_t, std::vector<std::uint8_t>> Receive();
    // Answers the whole packets that have already come in, before this side says something new.
    void AnswerWaiting();
    // Answers what still comes until the peer hangs up or stays quiet for the timeout.
    void AnswerUntilQuiet();

private:
    // Reads the next PADP fragment, passing over other SLP packet types (loopback checks).
    std::pair<std::uint8_t, SPadpFragment> ReadFragment();
    // The next SLP packet's fragment, or nothing for a packet of another type.
    std::optional<std::pair<std::uint8_t, SPadpFragment>> ReadPacket();
    // Acknowledges a data fragment and keeps it when it belongs to the expected message.
    void TakeData(std::uint8_t xid, const SPadpFragment& fragment);
    void Acknowledge(std::uint8_t xid, const SPadpFragment& fragment);
    void Write(std::uint8_t xid, const SPadpFragment& fragment);
    void SendFragment(std::uint8_t xid, const SPadpFragment& fragment);
    bool AwaitAck(std::uint8_t xid);

    IByteStream& m_stream;
    CStreamReader m_reader;
    SPadpStyle m_style;
    std::string m_strPeer;
    SExpectedXid m_expected;
    // The message being put together: its id and announced size, and whether it is complete.
    std::uint8_t m_bXid = 0;
    std::optional<std::uint32_t> m_expectedSize;
    std::vector<std::uint8_t> m_incoming;
    bool m_bComplete = false;
};
