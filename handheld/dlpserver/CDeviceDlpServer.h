#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/DlpMessage.h"
#include "handheld/dlp/ITransport.h"
#include "handheld/dlpserver/CDeviceApplicationCalls.h"
#include "handheld/dlpserver/CDeviceCardCalls.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/CDevicePreferenceCalls.h"
#include "handheld/dlpserver/CDeviceRecordCalls.h"
#include "handheld/dlpserver/CDeviceSystemCalls.h"
#include "handheld/dlpserver/CHandheldClock.h"

// The handheld's side of DLP for a simulated handheld: answers a desktop's requests from the
// device's RAM databases, card folders and settings. A call it does not carry out, or one whose
// arguments do not fit, is answered with a DLP error; the session goes on.
class CDeviceDlpServer {
public:
    explicit CDeviceDlpServer(const CHandheldDevice& device);

    SDlpResponse Answer(const SDlpRequest& request);
    // Answers requests over transport until the desktop ends the sync. Throws
    // CDlpProtocolError (CDlpTimeout) when the desktop breaks off or stops talking.
    void Serve(ITransport& transport);

    bool SyncEnded() const { return m_system.SyncEnded(); }
    // The desktop's entries for the handheld's HotSync log, in order.
    const std::vector<std::string>& SyncLog() const { return m_system.SyncLog(); }

private:
    SDlpResult Carry(std::uint8_t command, const DlpCallArgs& args);

    CHandheldClock m_clock;
    CDeviceDatabaseCalls m_databases;
    CDeviceRecordCalls m_records;
    CDevicePreferenceCalls m_preferences;
    CDeviceApplicationCalls m_application;
    CDeviceCardCalls m_cards;
    CDeviceSystemCalls m_system;
};
