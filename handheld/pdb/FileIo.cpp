#include "handheld/pdb/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "handheld/pdb/CDeviceWriteError.h"
#include "palm/CPalmFileError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/CDeferredFlush.h"

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw CPalmFileError(path, std::string("cannot be opened: ") + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + n > kMaxFileBytes) {
            std::fclose(file);
            throw CPalmFileError(path,
                                 "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        throw CPalmFileError(path, "cannot be read");
    }
    return bytes;
}

namespace {

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <typename Replace>
void SaveOrThrow(const std::string& path, Replace&& replace) {
    try {
        replace();
    } catch (const std::system_error& error) {
        throw CDeviceWriteError(path, std::string("cannot be saved: ") + error.code().message());
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         CDeferredFlush* deferred) {
    SaveOrThrow(path, [&] {
        if (deferred != nullptr) {
            deferred->ReplaceFile(path, AsText(bytes), kSharedFileMode);
        } else {
            ReplaceFileAtomically(path, AsText(bytes), kSharedFileMode);
        }
    });
}

void WriteFileIfChanged(const std::string& path, std::span<const std::uint8_t> bytes,
                        CDeferredFlush* deferred) {
    if (!FileHoldsBytes(path, AsText(bytes))) {
        WriteFileAtomically(path, bytes, deferred);
    }
}
