#pragma once

#include <string>

// An exclusive flock on a folder itself, taken without waiting and held for the object's
// lifetime: a folder that runs of our commands write (a device, a backup folder) is written by
// one run at a time, and the run that holds it may remove what a killed run left there. The
// kernel drops the lock when the process ends, also when it is killed, so a crash never leaves
// a stale lock behind; no file is added to the folder.
class CFolderLock {
public:
    // Throws std::system_error naming the folder when it cannot be opened or locked for a reason
    // other than another holder.
    explicit CFolderLock(const std::string& folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // False when another open descriptor of the folder holds the lock.
    bool IsHeld() const { return m_bHeld; }

private:
    int m_fd = -1;
    bool m_bHeld = false;
};
