#pragma once

#include <memory>
#include <optional>
#include <string>

#include "handheld/app/CHandheldAppServer.h"
#include "hotsync/stock/CDlpHandheldStores.h"
#include "hotsync/syncmgr/IApplicationStandIn.h"

// The handheld application 'OVRQ' for a handheld without it: the application's own rules
// (CHandheldApp) carried out from the PC on the handheld's databases and cards over DLP, with
// the same effects. One serves a whole HotSync: OrvaneDB is kept through a run of requests and
// written when the run ends, as on a handheld the HotSync holds.
class COrvaneStandIn : public IApplicationStandIn {
public:
    SDlpAppAnswer Call(CDlpSession& session, std::uint16_t action,
                       std::span<const std::uint8_t> params) override;
    std::optional<std::string> EndOfRequests(CDlpSession& session) override;
    std::vector<std::string> Problems() const override;

    // The maker the HotSync Manager registers for 'OVRQ'.
    static ApplicationStandInMaker Maker();

private:
    struct CWorking {
        explicit CWorking(CDlpSession& session) : m_stores(session), m_app(m_stores) {}
        CDlpHandheldStores m_stores;
        CHandheldAppServer m_app;
    };

    CWorking& On(CDlpSession& session);

    std::unique_ptr<CWorking> m_working; // made at the first request
};
