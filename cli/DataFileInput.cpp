#include "cli/DataFileInput.h"

#include <cerrno>
#include <cstring>

#include "catalog/DataFile.h"
#include "cli/CommandFailure.h"

std::vector<std::uint8_t> ReadInputFile(const std::string& path) {
    errno = 0;
    auto bytes = ReadDataFile(path);
    if (!bytes) {
        const int error = errno != 0 ? errno : EIO;
        throw CCommandFailure(path + ": " + std::strerror(error));
    }
    return std::move(*bytes);
}
