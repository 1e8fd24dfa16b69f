#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "handheld-interface/CCardChunkBlock.h"
#include "handheld/stores/HandheldStores.h"

// Assembles a file installed onto a card in chunks (request 60006). The chunks collect in the
// card's partial file under a hidden name; the last one places it at /PALM/Launcher/<name>. A
// chunk for another file or card starts over, and an install that never completes is removed
// when the object goes. The file may not outgrow the card's free space (nor kMaxFileBytes).
//
// Once a chunk of a file is refused, the file's further chunks are refused too, up to its last
// chunk: a transfer that lost a chunk must not place its tail as the whole file, nor replace a
// file of that name already on the card.
class CCardInstall {
public:
    explicit CCardInstall(const IHandheldStores& device) : m_device(device) {}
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
        std::uint64_t m_qwBytes = 0;
        // What the file may grow to, measured when its first chunk came: walking the card
        // at every chunk would make an install slower the more files the card holds.
        std::uint64_t m_qwRoom = 0;
        // The partial file, open from its first chunk to its last.
        std::unique_ptr<ICardPartialFile> m_file;
    };

    void Discard() { m_partial.reset(); }
    // Drops the partial file and remembers that the chunk's file was refused, unless this was
    // its last chunk.
    void Drop(const CCardChunkBlock& chunk);
    // Drops the partial file and throws the refusal.
    [[noreturn]] void Refuse(const CCardChunkBlock& chunk, std::uint32_t code,
                             const std::string& message);
    // Writes the chunk's data, and finishes the file after the last one; a failed write drops
    // the partial file.
    void Append(const CCardChunkBlock& chunk);

    const IHandheldStores& m_device;
    std::optional<CPartial> m_partial;
    // The file of the last refused chunk, while its remaining chunks are still coming.
    std::optional<CFileKey> m_refused;
};
