#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "hotsync/dlp/IByteStream.h"
#include "hotsync/dlp/SessionRecording.h"
#include "hotsync/usb/IUsbBus.h"

// A handheld on the fake bus: how it answers the vendor requests, where its bulk bytes come
// from and go, and what the desktop asked of it.
struct SFakeUsbHandheld {
    SUsbDeviceId m_id;
    // A vendor request's answer; a request not here is stalled.
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_answers;
    // The only endpoints with a pipe behind them.
    std::uint8_t m_bIn = 0x82;
    std::uint8_t m_bOut = 0x02;
    // What the handheld sends and takes on its pipes.
    IByteStream* m_pPipes = nullptr;
    // Listed from the wait after this many (a handheld plugged in while the desktop waits).
    int m_arrivesAfterWaits = 0;
    // Opening is refused this many times with access denied (-1: always).
    int m_accessDenials = 0;
    // The bulk transfers before the handheld leaves the bus (-1: it stays).
    int m_transfersBeforeLeaving = -1;

    std::vector<std::uint8_t> m_requests; // the vendor requests asked, in order
    int m_opens = 0;
};

// The extended connection information of a handheld with its HotSync port on one endpoint
// number both ways, and the older information with it as the HotSync function's port.
std::vector<std::uint8_t> ExtConnectionInfo(std::uint8_t port);
std::vector<std::uint8_t> OlderConnectionInfo(std::uint8_t port);

// A handheld on the fake bus that speaks as a model of this form does: NetSync ones answer the
// extended request with endpoint 2, serial ones only the older request with endpoint 1.
SFakeUsbHandheld FakeHandheldOfForm(EConnectionForm form, IByteStream& pipes);

// The devices of the fake bus, each opened as a device behind the interface of the libusb one.
// Waiting takes no time while a device is still to arrive, else the whole timeout.
class CFakeUsbBus : public IUsbBus {
public:
    void Attach(SFakeUsbHandheld& handheld) { m_handhelds.push_back(&handheld); }

    std::vector<SUsbDeviceId> Devices() override;
    std::unique_ptr<IUsbDevice> Open(const SUsbDeviceId& id) override;
    void WaitForArrival(std::chrono::milliseconds timeout) override;

    int Waits() const { return m_waits; }

private:
    std::vector<SFakeUsbHandheld*> m_handhelds;
    int m_waits = 0;
};

// A recorded session's handheld side as the bytes of its pipes: each "read" chunk is one
// transfer, sent once the desktop has written the chunks before it, which must be the recorded
// bytes. After the last chunk the handheld leaves the bus.
class CRecordingPipes : public IByteStream {
public:
    explicit CRecordingPipes(const SSessionRecording& recording) : m_recording(recording) {}

    std::size_t ReadSome(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // Empty when every chunk was played and every byte written matched; else the first fault.
    std::string Failure() const;

private:
    const SSessionRecording& m_recording;
    std::size_t m_chunk = 0;
    std::size_t m_offset = 0;  // into the current chunk
    std::size_t m_written = 0; // bytes the desktop wrote that matched
    std::string m_failure;
};
