#pragma once

#include <memory>

class CHotSyncLock;
class CNamedMutex;

// Keeps the desktop program and HotSyncs out while an orvane command changes a user's data
// files: it holds the desktop program's mutex and the HotSync lock for as long as it lives, so
// that neither starts meanwhile. Construction fails with CCommandFailure, taking nothing, when
// the desktop program runs (it holds the data open and writes it when it ends), a HotSync is
// in progress or another orvane command changes the data; the message names that process.
class CUserDataLock {
public:
    CUserDataLock();
    ~CUserDataLock();
    CUserDataLock(const CUserDataLock&) = delete;
    CUserDataLock& operator=(const CUserDataLock&) = delete;

private:
    std::unique_ptr<CNamedMutex> m_desktop;
    std::unique_ptr<CHotSyncLock> m_hotSync;
};
