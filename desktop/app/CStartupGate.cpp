#include "desktop/app/CStartupGate.h"

#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"

CStartupGate::CStartupGate() = default;
CStartupGate::~CStartupGate() = default;

EStartupRefusal CStartupGate::Check(const std::function<void()>& announce) {
    m_mutex =
        std::make_unique<CNamedMutex>(kMutexName, "is running and holds the user's data open");
    if (m_mutex->AlreadyExisted()) {
        return EStartupRefusal::AlreadyRunning;
    }
    if (announce) {
        announce();
    }
    std::uint32_t status = 0;
    const int result = GetHotSyncStatus(status);
    return Decide(false, result, status);
}

EStartupRefusal CStartupGate::Decide(bool mutexExisted, int statusResult, std::uint32_t status) {
    if (mutexExisted) {
        return EStartupRefusal::AlreadyRunning;
    }
    return statusResult == 0 && status == 1 ? EStartupRefusal::HotSyncInProgress
                                            : EStartupRefusal::None;
}
