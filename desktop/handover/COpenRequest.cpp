/*
 * Turns an open request into bytes and back, and makes the command line's paths absolute. Both
 * directions follow one field order: tag, version, file count, then that many strings, so a change
 * on one side needs the same change on the other.
 */
#include "desktop/handover/COpenRequest.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"

namespace {

constexpr const char* kTag = "ovdesktop-open";
constexpr std::uint32_t kVersion = 1;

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
        // The count comes from the message itself: a read that throws CIpcError ends the loop and
        // gives none, and the strings read so far are dropped.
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
        const std::filesystem::path file(argument);
        // Started in /home/u, "a.prc" becomes "/home/u/a.prc"; "../a.prc" keeps its dots, as
        // nothing is normalised.
        paths.push_back(file.is_absolute() ? argument
                                           : (std::filesystem::path(startFolder) / file).string());
    }
    return paths;
}
