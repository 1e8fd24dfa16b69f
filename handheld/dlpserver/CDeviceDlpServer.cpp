#include "handheld/dlpserver/CDeviceDlpServer.h"

#include <chrono>

#include "handheld/dlp/CDlpProtocolError.h"
#include "handheld/dlp/DlpCalls.h"
#include "palm/PalmDate.h"

namespace {

namespace C = DlpCommand;

// What the simulated handheld says of itself: Palm OS 5, DLP 1.4.
constexpr std::uint32_t kRomVersion = 0x05003000;
constexpr std::uint32_t kMaxRecordSize = 0xffff;

} // namespace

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
    }
    return response;
}

SDlpResult CDeviceDlpServer::Carry(std::uint8_t command, const DlpCallArgs& args) {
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

void CDeviceDlpServer::Serve(ITransport& transport) {
    while (!m_bEnded) {
        const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
        transport.Send(Answer(request).Encode());
    }
    transport.Close();
}
