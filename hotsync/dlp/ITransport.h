#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One DLP message at a time in each direction, whatever carries it (NetSync, or SLP and PADP
// on a serial line). The DLP layers above never see the connection form.
class ITransport {
public:
    // Far beyond the largest DLP message; a longer length is taken for damage, not allocated.
    static constexpr std::uint32_t kMaxMessageSize = 16u << 20;

    virtual ~ITransport() = default;

    // The connection form's opening exchange with the handheld, before the first DLP call.
    virtual void Open() = 0;
    virtual void Send(std::span<const std::uint8_t> message) = 0;
    // The next whole message; throws CDlpTimeout when it does not come in time and
    // CDlpProtocolError for bytes that break the framing.
    virtual std::vector<std::uint8_t> Receive() = 0;
    // After the last message: answers what the handheld still sends (acknowledgements) until
    // it hangs up or stays quiet for the transport's timeout.
    virtual void Close() {}
};
