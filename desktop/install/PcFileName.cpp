#include "desktop/install/PcFileName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalog/CFileEntry.h"
#include "desktop/install/InstallMessages.h"

bool IsPalmFilePath(const std::string& path) {
    return IsRamCompatibleName(PcFileName(path));
}

std::optional<std::string> InstallRefusal(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return NotInstalledMessage(path, std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return FolderNotInstalledMessage(path);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotInstalledMessage(path, "it is not a regular file");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return NotInstalledMessage(path, std::strerror(errno));
    }
    ::close(fd);
    return std::nullopt;
}
