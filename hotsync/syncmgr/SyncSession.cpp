#include "hotsync/syncmgr/SyncSession.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "hotsync/syncmgr/CSyncSession.h"
#include "hotsync/syncmgr/CurrentSession.h"

namespace {

std::unique_ptr<CSyncSession>& Session() {
    static std::unique_ptr<CSyncSession> session;
    return session;
}

SyncActivityObserver& Observer() {
    static SyncActivityObserver observer;
    return observer;
}

std::map<std::uint32_t, ApplicationStandInMaker>& StandIns() {
    static std::map<std::uint32_t, ApplicationStandInMaker> makers;
    return makers;
}

} // namespace

void SetApplicationStandIn(std::uint32_t creator, ApplicationStandInMaker maker) {
    if (maker) {
        StandIns()[creator] = std::move(maker);
    } else {
        StandIns().erase(creator);
    }
}

void SetSyncActivityObserver(SyncActivityObserver observer) {
    Observer() = std::move(observer);
}

CSyncSession* CurrentSyncSession() {
    return Session().get();
}

void BeginSyncSession(ITransport& transport, const std::string& logPath) {
    if (Session()) {
        throw std::logic_error("a HotSync session is open already");
    }
    Session() = std::make_unique<CSyncSession>(transport, logPath);
    Session()->SetObserver(Observer());
    Session()->SetStandIns(StandIns());
}

std::vector<std::string> FinishSyncSession() {
    return Session() ? Session()->Finish() : std::vector<std::string>{};
}

bool EndSyncSession() {
    if (!Session()) {
        return true;
    }
    const bool finished = FinishSyncSession().empty();
    Session().reset();
    return finished;
}

bool IsSyncSessionOpen() {
    return Session() != nullptr;
}

std::vector<std::string> SyncSessionErrors() {
    return Session() ? Session()->Log().Errors() : std::vector<std::string>();
}

SyncResult RunSyncSessionCalls(const std::string& what,
                               const std::function<void(CDlpSession&)>& calls,
                               std::string* failure) {
    if (!Session()) {
        if (failure != nullptr) {
            *failure = what + ": no HotSync session";
        }
        return kSyncErrNotConnected;
    }
    return Session()->RunOwnCalls(what, calls, failure);
}
