#pragma once

#include <chrono>
#include <memory>

#include "hotsync/dlp/ITransport.h"
#include "hotsync/dlp/SessionRecording.h"
#include "hotsync/usb/CPalmUsbRequests.h"
#include "hotsync/usb/CUsbByteStream.h"
#include "hotsync/usb/IUsbBus.h"
#include "hotsync/usb/UsbHandheldModels.h"

// One handheld connected to the desktop by USB: the first known handheld on the bus (waiting
// for one to be plugged in or to start its HotSync), its HotSync endpoints asked of it, and the
// transport of the form it speaks opened. The handheld speaks first, so its first byte tells
// the form: a model listed with the other form is still understood.
class CUsbHandheldConnection {
public:
    // Throws CDlpTimeout when no known handheld appears within wait, CUsbError when one did but
    // could not be opened (the last reason), CDlpProtocolError when the opening fails. The bus
    // outlives the connection.
    CUsbHandheldConnection(IUsbBus& bus, std::chrono::milliseconds wait,
                           std::chrono::milliseconds timeout);
    ~CUsbHandheldConnection();
    CUsbHandheldConnection(const CUsbHandheldConnection&) = delete;
    CUsbHandheldConnection& operator=(const CUsbHandheldConnection&) = delete;

    ITransport& Transport() { return *m_transport; }
    const SUsbHandheldModel& Model() const { return *m_pModel; }
    const SUsbDeviceId& Id() const { return m_id; }
    EConnectionForm Form() const { return m_form; }

private:
    struct SOpenedHandheld {
        SUsbDeviceId m_id;
        const SUsbHandheldModel* m_pModel = nullptr;
        std::unique_ptr<IUsbDevice> m_device;
        SHotSyncEndpoints m_endpoints;
    };

    CUsbHandheldConnection(SOpenedHandheld handheld, std::chrono::milliseconds timeout);
    static SOpenedHandheld WaitForHandheld(IUsbBus& bus, std::chrono::milliseconds wait);

    SUsbDeviceId m_id;
    const SUsbHandheldModel* m_pModel;
    std::unique_ptr<IUsbDevice> m_device;
    SHotSyncEndpoints m_endpoints;
    CUsbByteStream m_stream;
    EConnectionForm m_form;
    std::unique_ptr<ITransport> m_transport;
};
