#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceApplicationCalls.h"
#include "handheld/dlpserver/CDeviceCardCalls.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/CDevicePreferenceCalls.h"
#include "handheld/dlpserver/CDeviceRecordCalls.h"
#include "handheld/dlpserver/CDeviceSystemCalls.h"
#include "handheld/dlpserver/CFailingCalls.h"
#include "handheld/dlpserver/CHandheldClock.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/ITransport.h"

// The handheld's side of DLP for a simulated handheld: answers a desktop's requests from the
// device's RAM databases, card folders and settings, and runs the actions of its handheld
// application. A call it does not carry out, or one whose arguments do not fit, is answered
// with a DLP error; the session goes on.
class CDeviceDlpServer {
public:
    explicit CDeviceDlpServer(const CHandheldDevice& device);

    SDlpResponse Answer(const SDlpRequest& request);
    // From now on the calls chosen fail as told (a testing aid).
    void FailCalls(CFailingCalls failing) { m_failing = std::move(failing); }
    // Answers requests over transport until the desktop ends the sync. Throws
    // CDlpProtocolError (CDlpTimeout) when the desktop breaks off or stops talking.
    void Serve(ITransport& transport);

    bool SyncEnded() const { return m_system.SyncEnded(); }
    bool SyncEndedNormally() const { return m_system.SyncEndedNormally(); }
    // The desktop's entries for the handheld's HotSync log, in order.
    const std::vector<std::string>& SyncLog() const { return m_system.SyncLog(); }

    // What went wrong on the handheld that a DLP answer, an error code, cannot tell in full:
    // each file it could not write (a message naming it), and the files its catalog OrvaneDB
    // has no room for. The application first writes back what it holds.
    const std::vector<std::string>& WriteFailures();
    std::size_t LeftOutOfCatalog() const { return m_application.LeftOutCount(); }

private:
    SDlpResult Carry(std::uint8_t command, const DlpCallArgs& args);

    CHandheldClock m_clock;
    CDeviceDatabaseCalls m_databases;
    CDeviceRecordCalls m_records;
    CDevicePreferenceCalls m_preferences;
    CDeviceApplicationCalls m_application;
    CDeviceCardCalls m_cards;
    CDeviceSystemCalls m_system;
    CFailingCalls m_failing;
};
