#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlp/DlpMessage.h"
#include "handheld/dlp/ITransport.h"
#include "handheld/dlpserver/CDeviceCardCalls.h"
#include "handheld/dlpserver/CDeviceDatabaseCalls.h"
#include "handheld/dlpserver/IDeviceApplication.h"

// The handheld's side of DLP for a simulated handheld: answers a desktop's requests from the
// device's RAM databases and card folders, and runs the actions of its applications. A call it
// does not carry out, or one whose arguments do not fit, is answered with a DLP error; the
// session goes on.
class CDeviceDlpServer {
public:
    explicit CDeviceDlpServer(const CHandheldDevice& device)
        : m_device(device), m_databases(device, m_writeFailures), m_cards(device) {}

    // The application of that creator (type 'appl') answers the call-application requests for
    // it; one of any other creator is "not found". The application must outlive the server.
    void AddApplication(std::uint32_t creator, IDeviceApplication& application);

    SDlpResponse Answer(const SDlpRequest& request);
    // Answers requests over transport until the desktop ends the sync. Throws
    // CDlpProtocolError (CDlpTimeout) when the desktop breaks off or stops talking.
    void Serve(ITransport& transport);

    bool SyncEnded() const { return m_bEnded; }
    // The desktop's entries for the handheld's HotSync log, in order.
    const std::vector<std::string>& SyncLog() const { return m_syncLog; }
    // Has the applications write back what they keep in memory (as the server does before the
    // desktop looks at databases again and at the end of the sync).
    void WriteBackApplications();
    // The handheld's own account of what it could not write, a message naming the file each: a
    // DLP answer carries only an error code.
    const std::vector<std::string>& WriteFailures() const { return m_writeFailures; }

private:
    SDlpResult Carry(std::uint8_t command, const DlpCallArgs& args);
    SDlpResult SystemCall(std::uint8_t command, const DlpCallArgs& args);
    SDlpResult StorageInfo(const DlpCallArgs& args);
    SDlpResult CallApplication(const DlpCallArgs& args);

    const CHandheldDevice& m_device;
    std::vector<std::string> m_writeFailures;
    CDeviceDatabaseCalls m_databases;
    CDeviceCardCalls m_cards;
    std::map<std::uint32_t, IDeviceApplication*> m_applications;
    bool m_bApplicationsPending = false; // an action ran since they last wrote back
    std::vector<std::string> m_syncLog;
    bool m_bEnded = false;
};
