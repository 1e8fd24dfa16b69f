#include "handheld/dlpserver/CDeviceDlpServer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/DlpCalls.h"
#include "palm/PalmDate.h"

namespace {

namespace C = DlpCommand;

// What the simulated handheld says of itself: Palm OS 5, DLP 1.4.
constexpr std::uint32_t kRomVersion = 0x05003000;
constexpr std::uint32_t kMaxRecordSize = 0xffff;
// The type of the applications that take call-application requests.
constexpr std::uint32_t kApplicationType = 0x6170706c; // 'appl'

} // namespace

void CDeviceDlpServer::AddApplication(std::uint32_t creator, IDeviceApplication& application) {
    m_applications[creator] = &application;
}

void CDeviceDlpServer::WriteBackApplications() {
    if (!std::exchange(m_bApplicationsPending, false)) {
        return;
    }
    for (const auto& [creator, application] : m_applications) {
        if (std::optional<std::string> failure = application->WriteBack()) {
            m_writeFailures.push_back(std::move(*failure));
        }
    }
}

SDlpResponse CDeviceDlpServer::Answer(const SDlpRequest& request) {
    SDlpResponse response;
    response.m_bCommand = request.m_bCommand;
    const SDlpCallSpec* call = FindDlpCall(request.m_bCommand);
    if (call == nullptr) {
        response.m_wError = DlpError::kNotSupported;
        return response;
    }
    try {
        DlpCallArgs args;
        for (const SDlpArgument& arg : request.m_args) {
            if (const SDlpArgSpec* spec = call->RequestArg(arg.m_bId)) {
                std::size_t consumed = 0;
                args[arg.m_bId] = DecodeDlpFields(spec->m_fields, arg.m_data, consumed);
            }
        }
        const SDlpResult result = Carry(request.m_bCommand, args);
        for (const auto& [id, fields] : result.m_args) {
            response.m_args.push_back(
                {id, EncodeDlpFields(call->ResponseArg(id)->m_fields, fields)});
        }
    } catch (const CDlpCallError& error) {
        response.m_wError = error.Code();
    } catch (const CDlpProtocolError&) {
        response.m_wError = DlpError::kArgumentMissing; // an argument that does not fit its call
    } catch (const std::exception&) {
        response.m_wError = DlpError::kSystem; // the handheld's own fault: the session goes on
    }
    return response;
}

SDlpResult CDeviceDlpServer::Carry(std::uint8_t command, const DlpCallArgs& args) {
    if (command == C::kCallApplication) {
        return CallApplication(args);
    }
    // What the applications changed is in the store before the desktop looks at it.
    WriteBackApplications();
    if (std::optional<SDlpResult> result = m_databases.Answer(command, args)) {
        return *result;
    }
    if (std::optional<SDlpResult> result = m_cards.Answer(command, args)) {
        return *result;
    }
    return SystemCall(command, args);
}

SDlpResult CDeviceDlpServer::SystemCall(std::uint8_t command, const DlpCallArgs& args) {
    const CDeviceSettings& settings = m_device.Settings();
    switch (command) {
    case C::kReadSysInfo: {
        SDlpResult result = FirstArgAnswer(CDlpFields()
                                               .SetNumber("romVersion", kRomVersion)
                                               .SetBytes("productId", {'O', 'V', 'S', 'M'}));
        result.m_args[DlpArg::kSecond] = CDlpFields()
                                             .SetNumber("dlpMajor", 1)
                                             .SetNumber("dlpMinor", 4)
                                             .SetNumber("compatMajor", 1)
                                             .SetNumber("maxRecordSize", kMaxRecordSize);
        return result;
    }
    case C::kReadUserInfo:
        return FirstArgAnswer(CDlpFields()
                                  .SetNumber("userId", settings.m_dwUserId)
                                  .SetText("userName", settings.m_strUserName));
    case C::kGetSysDateTime:
        return FirstArgAnswer(CDlpFields().SetBytes("dateTime", PalmToDlpDate(PalmDateNow())));
    case C::kReadStorageInfo:
        return StorageInfo(args);
    case C::kReadNetSyncInfo:
        return FirstArgAnswer(CDlpFields().SetNumber("lanSyncOn", 1));
    case C::kOpenConduit:
        return {};
    case C::kAddSyncLogEntry:
        m_syncLog.push_back(RequiredArg(args, DlpArg::kFirst).Text("text"));
        return {};
    case C::kEndOfSync:
        WriteBackApplications();
        m_bEnded = true;
        m_cards.Finish();
        return {};
    default:
        // Changes to the handheld's own settings (user, clock, network) are not carried out.
        FailDlpCall(DlpError::kNotSupported);
    }
}

SDlpResult CDeviceDlpServer::StorageInfo(const DlpCallArgs& args) {
    if (RequiredArg(args, DlpArg::kFirst).Number("cardNo") != 0) {
        FailDlpCall(DlpError::kNotFound);
    }
    const CDlpFields card = CDlpFields()
                                .SetNumber("cardVersion", 1)
                                .SetNumber("romSize", DwordBytes(m_databases.DatabaseBytes(true)))
                                .SetNumber("ramSize", DwordBytes(m_device.RamSizeBytes()))
                                .SetNumber("freeRam", DwordBytes(m_device.RamFreeBytes()))
                                .SetText("cardName", "RAM")
                                .SetText("manufacturerName", "Orvane");
    SDlpResult result = FirstArgAnswer(CDlpFields().SetEntries("cards", {card}));
    result.m_args[DlpArg::kSecond] = CDlpFields()
                                         .SetNumber("romDbCount", m_databases.DatabaseCount(true))
                                         .SetNumber("ramDbCount", m_databases.DatabaseCount(false));
    return result;
}

SDlpResult CDeviceDlpServer::CallApplication(const DlpCallArgs& args) {
    const auto current = args.find(DlpArg::kSecond);
    const bool oldForm = current == args.end();
    const CDlpFields& call = oldForm ? RequiredArg(args, DlpArg::kFirst) : current->second;
    const auto found = m_applications.find(call.Number("creator"));
    if (found == m_applications.end() || (!oldForm && call.Number("type") != kApplicationType)) {
        FailDlpCall(DlpError::kNotFound);
    }
    // The application works on the store: it sees what the desktop wrote, and the desktop sees
    // what it changed in the databases it holds open.
    m_databases.SaveOpen();
    const auto action = static_cast<std::uint16_t>(call.Number("action"));
    SDlpAppAnswer answer = found->second->Call(action, call.Bytes("params"));
    m_bApplicationsPending = true;
    if (m_databases.AnyOpen()) {
        WriteBackApplications();
        m_databases.ReloadOpen();
    }
    SDlpResult result;
    if (oldForm) {
        answer.m_result.resize(std::min<std::size_t>(answer.m_result.size(), 0xffff)); // 16-bit
        result.m_args[DlpArg::kFirst] = CDlpFields()
                                            .SetNumber("action", action)
                                            .SetNumber("resultCode", answer.m_dwResultCode & 0xffff)
                                            .SetBytes("result", std::move(answer.m_result));
    } else {
        result.m_args[DlpArg::kSecond] = CDlpFields()
                                             .SetNumber("resultCode", answer.m_dwResultCode)
                                             .SetBytes("result", std::move(answer.m_result));
    }
    return result;
}

void CDeviceDlpServer::Serve(ITransport& transport) {
    while (!m_bEnded) {
        const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
        transport.Send(Answer(request).Encode());
    }
    transport.Close();
}
