#include "desktop/storage/PalmFileHeader.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kNameFieldSize = 32;

} // namespace

std::optional<std::string> PalmDatabaseNameIn(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::array<char, kHeaderSize> header{};
    std::size_t got = 0;
    while (got < header.size()) {
        const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got < header.size()) {
        return std::nullopt;
    }
    const std::string_view field(header.data(), kNameFieldSize);
    const std::size_t end = field.find('\0');
    if (end == 0 || end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(field.substr(0, end));
}
