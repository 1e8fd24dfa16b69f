#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/DlpMessage.h"
#include "handheld/dlp/ITransport.h"
#include "handheld/dlpserver/CDeviceCardCalls.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"

// The handheld's side of DLP for a simulated handheld: answers a desktop's requests from the
// device's RAM databases and card folders. A call it does not carry out, or one whose
// arguments do not fit, is answered with a DLP error; the session goes on.
class CDeviceDlpServer {
public:
    explicit CDeviceDlpServer(const CHandheldDevice& device)
        : m_device(device), m_databases(device), m_cards(device) {}

    SDlpResponse Answer(const SDlpRequest& request);
    // Answers requests over transport until the desktop ends the sync. Throws
    // CDlpProtocolError (CDlpTimeout) when the desktop breaks off or stops talking.
    void Serve(ITransport& transport);

    bool SyncEnded() const { return m_bEnded; }
    // The desktop's entries for the handheld's HotSync log, in order.
    const std::vector<std::string>& SyncLog() const { return m_syncLog; }

private:
    SDlpResult Carry(std::uint8_t command, const DlpCallArgs& args);
    SDlpResult SystemCall(std::uint8_t command, const DlpCallArgs& args);
    SDlpResult StorageInfo(const DlpCallArgs& args);

    const CHandheldDevice& m_device;
    CDeviceDatabaseCalls m_databases;
    CDeviceCardCalls m_cards;
    std::vector<std::string> m_syncLog;
    bool m_bEnded = false;
};
