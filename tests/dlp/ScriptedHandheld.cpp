/*
 * Runs a simulated handheld on its own thread against a desktop in the test. Each request is
 * decoded, noted, answered by CDeviceDlpServer and passed to the tweak before the answer is sent,
 * until the server reports the end of the sync. ChangeResponse and SetResponseField are helpers
 * for such tweaks.
 */
#include "tests/dlp/ScriptedHandheld.h"

#include <algorithm>
#include <thread>

#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/HandheldSideTransport.h"

using namespace std::chrono_literals;

// The first 200 failures are each followed by a 50 ms pause, about 10 seconds in all; the next one
// passes its error on.
int ConnectSoon(std::uint16_t port) {
    for (int attempt = 0;; ++attempt) {
        try {
            return CSocketStream::Connect("127.0.0.1", port, 1s);
        } catch (const CDlpProtocolError&) {
            if (attempt == 200) {
                throw;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
}

CScriptedHandheld::CScriptedHandheld(const CHandheldDevice& device, std::uint16_t port, Tweak tweak,
                                     EConnectionForm form) {
    // The device is captured by reference and must outlive the thread. m_done is declared after
    // m_commands and so destroyed first, and the destructor of a std::async future waits for the
    // thread, which keeps m_commands alive while it is filled.
    m_done = std::async(std::launch::async, [this, &device, port, tweak, form]() -> std::string {
        try {
            CSocketStream stream(ConnectSoon(port));
            const auto transport = MakeHandheldSideTransport(form, stream, 5s);
            transport->Open();
            CDeviceDlpServer server(device);
            while (!server.SyncEnded()) {
                const SDlpRequest request = SDlpRequest::Decode(transport->Receive());
                m_commands.push_back(request.m_bCommand);
                SDlpResponse response = server.Answer(request);
                tweak(request, response);
                transport->Send(response.Encode());
            }
            transport->Close();
            return "";
        } catch (const CDlpProtocolError& error) {
            return error.what();
        }
    });
}

std::string CScriptedHandheld::Finish() {
    // A future gives its result once, so call this a single time.
    return m_done.get();
}

// The response must carry the argument and the call's layout must know it; neither lookup is
// checked. Encoding again from the layout keeps the argument well formed whatever values the
// change sets.
void ChangeResponse(SDlpResponse& response, std::uint8_t argId,
                    const std::function<void(CDlpFields&)>& change) {
    const auto arg = std::find_if(response.m_args.begin(), response.m_args.end(),
                                  [&](const SDlpArgument& a) { return a.m_bId == argId; });
    const std::vector<SDlpField>& layout =
        FindDlpCall(response.m_bCommand)->ResponseArg(argId)->m_fields;
    std::size_t consumed = 0;
    CDlpFields fields = DecodeDlpFields(layout, arg->m_data, consumed);
    change(fields);
    arg->m_data = EncodeDlpFields(layout, fields);
}

void SetResponseField(SDlpResponse& response, std::uint8_t argId, const std::string& name,
                      std::uint32_t number) {
    ChangeResponse(response, argId, [&](CDlpFields& fields) { fields.SetNumber(name, number); });
}
