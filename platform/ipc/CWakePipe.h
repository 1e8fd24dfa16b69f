#pragma once

#include <thread>

// Wakes a thread that waits in poll(): the thread polls ReadFd() with its other descriptors,
// another thread calls Wake(). Closes both ends when it goes.
class CWakePipe {
public:
    // Throws std::runtime_error when the pipe cannot be made.
    CWakePipe();
    ~CWakePipe();
    CWakePipe(const CWakePipe&) = delete;
    CWakePipe& operator=(const CWakePipe&) = delete;

    int ReadFd() const { return m_read; }
    void Wake();

private:
    int m_read = -1;
    int m_write = -1;
};

// Ends a service thread's life from its owner's destructor: joins it, unless the destructor
// runs on that very thread (a handler that destroyed its owner), where the thread is detached
// and finishes on its own.
void JoinOrDetach(std::thread& thread);
