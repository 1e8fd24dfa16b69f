#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "handheld-interface/CCardChunkBlock.h"
#include "handheld/device/CBlockFileWriter.h"
#include "handheld/device/CHandheldDevice.h"

// Assembles a file installed onto a card in chunks (request 60006). The chunks collect in a
// hidden file at the card's root; the last one renames it into /PALM/Launcher/<name>. A chunk
// for another file or card starts over, and an install that never completes is removed when
// the object goes. The file may not outgrow the card's free space (nor kMaxFileBytes).
//
// Once a chunk of a file is refused, the file's further chunks are refused too, up to its last
// chunk: a transfer that lost a chunk must not place its tail as the whole file, nor replace a
// file of that name already on the card.
class CCardInstall {
public:
    explicit CCardInstall(const CHandheldDevice& device) : m_device(device) {}
    ~CCardInstall();
    CCardInstall(const CCardInstall&) = delete;
    CCardInstall& operator=(const CCardInstall&) = delete;

    // Adds a chunk; answers the complete file's card path after the last one. Throws
    // CAppRefusal (no such card, a name that is not a plain file name, no room, a file whose
    // earlier chunk was refused) or CDeviceWriteError (the card cannot be written) and drops
    // the partial file then.
    std::optional<std::string> AddChunk(const CCardChunkBlock& chunk);

private:
    // The file a chunk belongs to: card slot and name.
    struct CFileKey {
        std::uint16_t m_wStorage = 0;
        std::string m_strName;

        bool operator==(const CFileKey&) const = default;
    };

    struct CPartial {
        CFileKey m_key;
        std::string m_strHostPath;
        std::uint64_t m_qwBytes = 0;
        // What the file may grow to, measured when its first chunk came: walking the card
        // at every chunk would make an install slower the more files the card holds.
        std::uint64_t m_qwRoom = 0;
        // The partial file, open from its first chunk to its last.
        CBlockFileWriter m_file;
    };

    void Discard();
    // Drops the partial file and remembers that the chunk's file was refused, unless this was
    // its last chunk.
    void Drop(const CCardChunkBlock& chunk);
    // Drops the partial file and throws the refusal.
    [[noreturn]] void Refuse(const CCardChunkBlock& chunk, std::uint32_t code,
                             const std::string& message);
    // Renames the completed partial file to its card path; false when it cannot be placed.
    bool Place(const CCardStore& card, const std::string& cardPath);
    // Writes the chunk's data; the last chunk closes the file. The file goes to the card as a
    // copy would, through the system's cache: forcing 50 MB to the disk before the HotSync
    // goes on would take longer than the transfer itself. A failed write drops the partial
    // file.
    void Append(const CCardChunkBlock& chunk, bool last);

    const CHandheldDevice& m_device;
    std::optional<CPartial> m_partial;
    // The file of the last refused chunk, while its remaining chunks are still coming.
    std::optional<CFileKey> m_refused;
};
