#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "handheld/dlp/CStreamReader.h"
#include "handheld/dlp/ITransport.h"
#include "handheld/dlp/PadpFragment.h"

// The desktop's side of the serial HotSync stack, as carried over TCP: SLP packets, PADP
// messages in fragments each acknowledged, and CMP for the opening. Every data fragment that
// comes in is acknowledged, repeats included (the handheld sends again until it sees the
// acknowledgement); only the answer to the current request is kept.
class CSerialTransport : public ITransport {
public:
    // The desktop's fragments carry at most this much of a message.
    static constexpr std::size_t kFragmentSize = 512;
    // A fragment is sent this many times in all before the handheld counts as gone.
    static constexpr int kSendAttempts = 3;
    // The rate the desktop's init names; on TCP it changes nothing.
    static constexpr std::uint32_t kBaudRate = 115200;

    CSerialTransport(IByteStream& stream, std::chrono::milliseconds timeout)
        : m_stream(stream), m_reader(stream, timeout) {}

    void Open() override;
    void Send(std::span<const std::uint8_t> message) override;
    std::vector<std::uint8_t> Receive() override;
    void Close() override;

private:
    // Reads the next PADP fragment, passing over other SLP packet types (loopback checks).
    std::pair<std::uint8_t, SPadpFragment> ReadFragment();
    // The next SLP packet's fragment, or nothing for a packet of another type.
    std::optional<std::pair<std::uint8_t, SPadpFragment>> ReadPacket();
    // Acknowledges a data fragment and keeps it when it belongs to the expected message.
    void TakeData(std::uint8_t xid, const SPadpFragment& fragment);
    void Acknowledge(std::uint8_t xid, std::uint32_t size);
    void SendMessage(std::uint8_t xid, std::span<const std::uint8_t> message);
    void SendFragment(std::uint8_t xid, const SPadpFragment& fragment);
    bool AwaitAck(std::uint8_t xid);
    // Answers the whole packets that have already come in, before the desktop says something
    // new.
    void AnswerWaiting();
    std::vector<std::uint8_t> ReceiveMessage();

    IByteStream& m_stream;
    CStreamReader m_reader;
    std::uint8_t m_bXid = 0;
    bool m_bAnyXid = false;
    // The message being put together: its announced size, and whether it is complete.
    std::optional<std::uint32_t> m_expectedSize;
    std::vector<std::uint8_t> m_incoming;
    bool m_bComplete = false;
};
