#include "handheld/dlpserver/CDeviceDlpServer.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"

CDeviceDlpServer::CDeviceDlpServer(const CHandheldDevice& device)
    : m_clock(device.Settings().m_llClockOffset), m_databases(device, m_clock),
      m_records(m_databases), m_preferences(m_databases), m_application(device, m_databases),
      m_cards(device, m_clock), m_system(device, m_clock, m_databases) {}

SDlpResponse CDeviceDlpServer::Answer(const SDlpRequest& request) {
    SDlpResponse response;
    response.m_bCommand = request.m_bCommand;
    const SDlpCallSpec* call = FindDlpCall(request.m_bCommand);
    if (call == nullptr) {
        response.m_wError = DlpError::kNotSupported;
        return response;
    }
    if (const std::optional<std::uint16_t> error = m_failing.Next(request.m_bCommand)) {
        response.m_wError = *error;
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

const std::vector<std::string>& CDeviceDlpServer::WriteFailures() {
    m_application.WriteBack();
    return m_databases.WriteFailures();
}

SDlpResult CDeviceDlpServer::Carry(std::uint8_t command, const DlpCallArgs& args) {
    if (std::optional<SDlpResult> result = m_application.Answer(command, args)) {
        return *result;
    }
    // What the application changed is in the store before the desktop looks at it.
    m_application.WriteBack();
    if (command == DlpCommand::kEndOfSync) {
        // The sync ends even when a file created and never written cannot be saved.
        const SDlpResult ended = *m_system.Answer(command, args);
        m_cards.Finish();
        return ended;
    }
    if (std::optional<SDlpResult> result = m_databases.Answer(command, args)) {
        return *result;
    }
    if (std::optional<SDlpResult> result = m_records.Answer(command, args)) {
        return *result;
    }
    if (std::optional<SDlpResult> result = m_preferences.Answer(command, args)) {
        return *result;
    }
    if (std::optional<SDlpResult> result = m_cards.Answer(command, args)) {
        return *result;
    }
    if (std::optional<SDlpResult> result = m_system.Answer(command, args)) {
        return *result;
    }
    FailDlpCall(DlpError::kNotSupported); // a call the codec knows that no handheld part serves
}

void CDeviceDlpServer::Serve(ITransport& transport) {
    while (!SyncEnded()) {
        const SDlpRequest request = SDlpRequest::Decode(transport.Receive());
        transport.Send(Answer(request).Encode());
    }
    transport.Close();
}
