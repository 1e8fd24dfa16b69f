#pragma once

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

// The address of a local socket file; false when the path is too long for one.
inline bool MakeSocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}
