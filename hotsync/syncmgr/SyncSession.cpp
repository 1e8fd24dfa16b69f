#include "hotsync/syncmgr/SyncSession.h"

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

} // namespace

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
