#include "handheld/dlpserver/CDeviceApplicationCalls.h"

#include "handheld-interface/OrvaneApp.h"
#include "handheld/dlp/DlpCalls.h"

std::optional<SDlpResult> CDeviceApplicationCalls::Answer(std::uint8_t command,
                                                          const DlpCallArgs& args) {
    if (command != DlpCommand::kCallApplication) {
        return std::nullopt;
    }
    // DLP 1.0's form names no type: it calls applications.
    const bool v10 = !args.contains(DlpArg::kSecond);
    const CDlpFields& call = v10 ? RequiredArg(args, DlpArg::kFirst) : args.at(DlpArg::kSecond);
    const std::uint32_t creator = call.Number("creator");
    const std::uint32_t type = v10 ? OrvaneApp::kType : call.Number("type");
    if (!m_databases.Holds(type, creator)) {
        FailDlpCall(DlpError::kNotFound);
    }
    if (creator != OrvaneApp::kCreator || type != OrvaneApp::kType) {
        FailDlpCall(DlpError::kNotSupported);
    }
    m_databases.WriteBackOpen();
    const CAppResult result =
        m_app.CallRemote(static_cast<std::uint16_t>(call.Number("action")), call.Bytes("params"));
    m_databases.Reload();
    if (result.m_bWriteFailed) {
        FailDlpCall(DlpError::kSystem);
    }
    SDlpResult answer;
    if (v10) {
        answer.m_args[DlpArg::kFirst] = CDlpFields()
                                            .SetNumber("action", call.Number("action"))
                                            .SetNumber("resultCode", result.m_dwCode & 0xffff);
    } else {
        answer.m_args[DlpArg::kSecond] = CDlpFields().SetNumber("resultCode", result.m_dwCode);
    }
    return answer;
}
