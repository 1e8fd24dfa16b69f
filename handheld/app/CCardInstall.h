#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "handheld/app/CCardChunkBlock.h"
#include "handheld/device/CBlockFileWriter.h"
#include "handheld/device/CHandheldDevice.h"

// Assembles a file installed onto a card in chunks (request 60006). The chunks collect in a
// hidden file at the card's root; the last one renames it into /PALM/Launcher/<name>. A chunk
// for another file or card starts over, and an install that never completes is removed when
// the object goes. The file may not outgrow the card's free space (nor kMaxFileBytes).
class CCardInstall {
public:
    explicit CCardInstall(const CHandheldDevice& device) : m_device(device) {}
    ~CCardInstall();
    CCardInstall(const CCardInstall&) = delete;
    CCardInstall& operator=(const CCardInstall&) = delete;

    // Adds a chunk; answers the complete file's card path after the last one. Throws
    // CAppRefusal (no such card, a name that is not a plain file name, no room) and drops the
    // partial file then.
    std::optional<std::string> AddChunk(const CCardChunkBlock& chunk);

private:
    struct CPartial {
        std::uint16_t m_wStorage = 0;
        std::string m_strName;
        std::string m_strHostPath;
        std::uint64_t m_qwBytes = 0;
        // What the file may grow to, measured when its first chunk came: walking the card
        // at every chunk would make an install slower the more files the card holds.
        std::uint64_t m_qwRoom = 0;
        // The partial file, open from its first chunk to its last.
        CBlockFileWriter m_file;
    };

    void Discard();
    // Writes the chunk's data; the last chunk closes the file. The file goes to the card as a
    // copy would, through the system's cache: forcing 50 MB to the disk before the HotSync
    // goes on would take longer than the transfer itself. A failed write drops the partial
    // file.
    void Append(const CCardChunkBlock& chunk, bool last);

    const CHandheldDevice& m_device;
    std::optional<CPartial> m_partial;
};
