#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "hotsync/dlp/DlpFields.h"
#include "hotsync/dlp/DlpMessage.h"
#include "hotsync/dlp/SessionRecording.h"

// Connects to a desktop listening on the loopback port, calling again while it is not there yet.
int ConnectSoon(std::uint16_t port);

// The simulated handheld of a device calling a desktop on a thread, with a hook that may change
// each answer before it goes out: the old, refusing or hostile handhelds of the tests.
class CScriptedHandheld {
public:
    using Tweak = std::function<void(const SDlpRequest&, SDlpResponse&)>;

    CScriptedHandheld(const CHandheldDevice& device, std::uint16_t port, Tweak tweak,
                      EConnectionForm form = EConnectionForm::NetSync);

    // Waits until the desktop ended the sync or broke off: what the handheld threw, if anything.
    std::string Finish();
    // The desktop's requests in order (after Finish).
    const std::vector<std::uint8_t>& Commands() const { return m_commands; }

private:
    std::vector<std::uint8_t> m_commands;
    std::future<std::string> m_done;
};

// Changes the fields of the response's argument, decoded and encoded again with the call's
// layout.
void ChangeResponse(SDlpResponse& response, std::uint8_t argId,
                    const std::function<void(CDlpFields&)>& change);
void SetResponseField(SDlpResponse& response, std::uint8_t argId, const std::string& name,
                      std::uint32_t number);
