/*
 * Reads a session saved as JSON text and gives back the raw bytes each side sent. Load turns the
 * hex of every chunk into bytes and keeps the chunks in file order, Stream joins the chunks of one
 * direction, and Form judges the connection from the first byte of the handheld's joined stream.
 */
#include "hotsync/dlp/SessionRecording.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex, const std::string& path) {
    if (hex.size() % 2 != 0) {
        throw std::runtime_error(path + ": odd number of hex digits in a chunk");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // For "4g" stoul stops after one digit, so used is 1 and the pair is refused; a pair with
        // no digit at all makes stoul itself throw, which Load's catch turns into its own error.
        std::size_t used = 0;
        const std::string pair = hex.substr(i, 2);
        const unsigned long value = std::stoul(pair, &used, 16);
        if (used != 2) {
            throw std::runtime_error(path + ": \"" + pair + "\" is not a hex byte");
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

} // namespace

SSessionRecording SSessionRecording::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot be opened");
    }
    SSessionRecording recording;
    try {
        const nlohmann::json chunks = nlohmann::json::parse(in);
        for (const nlohmann::json& chunk : chunks) {
            const std::string type = chunk.at("type").get<std::string>();
            if (type != "read" && type != "write") {
                throw std::runtime_error("chunk type \"" + type + "\" is neither read nor write");
            }
            recording.m_chunks.push_back(
                {type == "read", FromHex(chunk.at("data").get<std::string>(), path)});
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": not a session recording: " + error.what());
    }
    return recording;
}

EConnectionForm SSessionRecording::Form() const {
    const std::vector<std::uint8_t> first = Stream(true);
    // 0xbe is the first byte of the SLP signature. A recording in which the handheld sent nothing
    // counts as NetSync.
    return !first.empty() && first[0] == 0xbe ? EConnectionForm::Serial : EConnectionForm::NetSync;
}

std::vector<std::uint8_t> SSessionRecording::Stream(bool fromHandheld) const {
    std::vector<std::uint8_t> bytes;
    for (const SRecordedChunk& chunk : m_chunks) {
        if (chunk.m_bFromHandheld == fromHandheld) {
            bytes.insert(bytes.end(), chunk.m_bytes.begin(), chunk.m_bytes.end());
        }
    }
    return bytes;
}
