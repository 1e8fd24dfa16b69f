#include "cli/CUserDataLock.h"

#include <string>

#include "cli/CommandFailure.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"

namespace {

constexpr char kDoing[] = "is changing the user's data";

CCommandFailure Refusal(const std::string& holder) {
    return CCommandFailure(holder + "; try again when it has ended");
}

} // namespace

CUserDataLock::CUserDataLock() {
    m_desktop = std::make_unique<CNamedMutex>(kDesktopMutexName, kDoing);
    if (m_desktop->AlreadyExisted()) {
        throw Refusal(m_desktop->HolderText());
    }
    m_hotSync = std::make_unique<CHotSyncLock>(kDoing);
    if (!m_hotSync->IsHeld()) {
        throw Refusal(m_hotSync->HolderText());
    }
}

CUserDataLock::~CUserDataLock() = default;
