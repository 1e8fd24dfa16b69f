#pragma once

#include <chrono>

// Waits up to timeout for fd to be ready for events (POLLIN, POLLOUT); false when it was not.
// A hang-up or error on fd counts as ready, for the read or write to report. Throws
// CDlpProtocolError when the wait itself fails.
bool WaitForDescriptor(int fd, short events, std::chrono::milliseconds timeout);
