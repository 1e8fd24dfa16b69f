#include "hotsync/usb/CUsbHandheldConnection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CHandheldConnection.h"
#include "hotsync/dlp/NetSyncPacket.h"
#include "hotsync/usb/CUsbError.h"

namespace {

// How soon a known handheld that could not be opened is tried again: the udev rule that lets
// the user in may be applied just after the device appears, and a handheld that has just
// started its HotSync may not answer its requests at once.
constexpr std::chrono::milliseconds kRetryInterval{200};
// An SLP packet's first signature byte (BE EF ED).
constexpr std::uint8_t kSlpSignatureStart = 0xbe;

EConnectionForm FormOfFirstByte(std::uint8_t first) {
    if (first == kSlpSignatureStart) {
        return EConnectionForm::Serial;
    }
    if (first == SNetSyncPacket::kDataType) {
        return EConnectionForm::NetSync;
    }
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", first);
    throw CDlpProtocolError(std::string("the handheld's first byte ") + text +
                            " begins neither a NetSync nor a serial (SLP) packet");
}

} // namespace

CUsbHandheldConnection::SOpenedHandheld
CUsbHandheldConnection::WaitForHandheld(IUsbBus& bus, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    std::string failure; // the last known handheld that could not be opened, and why
    for (;;) {
        for (const SUsbDeviceId& id : bus.Devices()) {
            const SUsbHandheldModel* model = FindUsbHandheldModel(id.m_wVendorId, id.m_wProductId);
            if (model == nullptr) {
                continue;
            }
            try {
                std::unique_ptr<IUsbDevice> device = bus.Open(id);
                const SHotSyncEndpoints endpoints = CPalmUsbRequests(*device).HotSyncEndpoints();
                return {id, model, std::move(device), endpoints};
            } catch (const CUsbError& error) {
                failure = std::string(model->m_szName) + " (" + id.Text() + "): " + error.what();
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            if (!failure.empty()) {
                throw CUsbError("the USB handheld could not be opened: " + failure);
            }
            throw CDlpTimeout("no handheld appeared on USB within " + std::to_string(wait.count()) +
                              " ms");
        }
        bus.WaitForArrival(failure.empty() ? left : std::min(left, kRetryInterval));
    }
}

CUsbHandheldConnection::CUsbHandheldConnection(IUsbBus& bus, std::chrono::milliseconds wait,
                                               std::chrono::milliseconds timeout)
    : CUsbHandheldConnection(WaitForHandheld(bus, wait), timeout) {}

CUsbHandheldConnection::CUsbHandheldConnection(SOpenedHandheld handheld,
                                               std::chrono::milliseconds timeout)
    : m_id(handheld.m_id), m_pModel(handheld.m_pModel), m_device(std::move(handheld.m_device)),
      m_endpoints(handheld.m_endpoints), m_stream(*m_device, m_endpoints, timeout),
      m_form(FormOfFirstByte(m_stream.FirstByte(timeout))),
      m_transport(MakeTransport(m_form, m_stream, timeout)) {
    m_transport->Open();
}

CUsbHandheldConnection::~CUsbHandheldConnection() {
    CPalmUsbRequests(*m_device).NotifyClose(m_endpoints);
}
