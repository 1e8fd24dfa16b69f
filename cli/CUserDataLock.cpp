#include "cli/CUserDataLock.h"

#include "cli/CommandFailure.h"
#include "platform/hotsync/CHotSyncLock.h"
#include "platform/ipc/CNamedMutex.h"

CUserDataLock::CUserDataLock() {
    m_desktop = std::make_unique<CNamedMutex>(kDesktopMutexName);
    if (m_desktop->AlreadyExisted()) {
        throw CCommandFailure("the desktop program (ovdesktop) is running and holds the user's "
                              "data open; close it and try again");
    }
    m_hotSync = std::make_unique<CHotSyncLock>();
    if (!m_hotSync->IsHeld()) {
        throw CCommandFailure("a HotSync is in progress; try again when it has ended");
    }
}

CUserDataLock::~CUserDataLock() = default;
