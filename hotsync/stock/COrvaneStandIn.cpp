/*
 * Answers application calls from the PC by passing them to a server built over the session's
 * stores on first use and kept for later calls.
 */
#include "hotsync/stock/COrvaneStandIn.h"

// The session matters only on the first call; later ones reuse what was built on it, so one object
// must serve a single session.
COrvaneStandIn::CWorking& COrvaneStandIn::On(CDlpSession& session) {
    if (!m_working) {
        m_working = std::make_unique<CWorking>(session);
    }
    return *m_working;
}

SDlpAppAnswer COrvaneStandIn::Call(CDlpSession& session, std::uint16_t action,
                                   std::span<const std::uint8_t> params) {
    CAppAnswer answer = On(session).m_app.Call(action, params);
    return {answer.m_dwResultCode, std::move(answer.m_result)};
}

std::optional<std::string> COrvaneStandIn::EndOfRequests(CDlpSession& session) {
    CWorking& working = On(session);
    // Written back before the contents are forgotten: Save needs them to send only the changes.
    std::optional<std::string> failure = working.m_app.WriteBack();
    working.m_stores.ForgetContents();
    return failure;
}

std::vector<std::string> COrvaneStandIn::Problems() const {
    std::vector<std::string> problems;
    if (m_working) {
        if (std::optional<std::string> full =
                CHandheldAppServer::LeftOutProblem(m_working->m_app.LeftOutCount())) {
            problems.push_back(std::move(*full));
        }
    }
    return problems;
}

ApplicationStandInMaker COrvaneStandIn::Maker() {
    return [] { return std::make_unique<COrvaneStandIn>(); };
}
