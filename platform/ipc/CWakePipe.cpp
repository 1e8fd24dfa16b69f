#include "platform/ipc/CWakePipe.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

CWakePipe::CWakePipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make a wake-up pipe");
    }
    m_read = ends[0];
    m_write = ends[1];
}

CWakePipe::~CWakePipe() {
    ::close(m_read);
    ::close(m_write);
}

void CWakePipe::Wake() {
    const char wake = 'x';
    [[maybe_unused]] const ssize_t ignored = ::write(m_write, &wake, 1);
}

void JoinOrDetach(std::thread& thread) {
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else if (thread.joinable()) {
        thread.join();
    }
}
