#include "desktop/handover/COpenRequest.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"

namespace {

constexpr const char* kTag = "ovdesktop-open";
constexpr std::uint32_t kVersion = 1;
constexpr const char* kFileUrl = "file://";

// The path of a file: URL with its %XX escapes undone; none for a URL of another host or a
// broken escape.
std::optional<std::string> LocalPathOfFileUrl(const std::string& url) {
    std::string rest = url.substr(std::char_traits<char>::length(kFileUrl));
    if (rest.rfind("localhost/", 0) == 0) {
        rest.erase(0, std::char_traits<char>::length("localhost"));
    }
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            return std::nullopt;
        }
        path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return path;
}

} // namespace

std::string EncodeOpenRequest(const SOpenRequest& request) {
    CFrameWriter writer;
    writer.String(kTag).Dword(kVersion).Dword(static_cast<std::uint32_t>(request.files.size()));
    for (const std::string& file : request.files) {
        writer.String(file);
    }
    const std::vector<std::uint8_t>& bytes = writer.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<SOpenRequest> DecodeOpenRequest(const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    try {
        CFrameReader reader(bytes);
        if (reader.String() != kTag || reader.Dword() != kVersion) {
            return std::nullopt;
        }
        const std::uint32_t count = reader.Dword();
        SOpenRequest request;
        for (std::uint32_t i = 0; i < count; ++i) {
            request.files.push_back(reader.String());
        }
        reader.ExpectEnd();
        return request;
    } catch (const CIpcError&) {
        return std::nullopt;
    }
}

std::vector<std::string> AbsoluteFilePaths(const std::vector<std::string>& arguments,
                                           const std::string& startFolder) {
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        std::string path = argument;
        if (argument.rfind(kFileUrl, 0) == 0) {
            // A URL that names no local file is kept as it is: the installer refuses it by name.
            path = LocalPathOfFileUrl(argument).value_or(argument);
        }
        const std::filesystem::path file(path);
        paths.push_back(file.is_absolute() || path.rfind(kFileUrl, 0) == 0
                            ? path
                            : (std::filesystem::path(startFolder) / file).string());
    }
    return paths;
}
