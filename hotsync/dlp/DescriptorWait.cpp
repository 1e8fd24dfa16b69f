#include "hotsync/dlp/DescriptorWait.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>

#include "hotsync/dlp/CDlpProtocolError.h"

bool WaitForDescriptor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd entry{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        throw CDlpProtocolError(std::string("waiting on the connection: ") + std::strerror(errno));
    }
    return ready > 0;
}
