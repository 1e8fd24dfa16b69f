/*
 * Builds the request's parameters in one buffer that is reused for each chunk: SetFile comes once
 * per file, then the data goes into Data() and SetChunk states how much of it counts.
 */
#include "conduit/stages/CCardInstallBlock.h"

#include "conduit/stages/FileRequestBlock.h"
#include "palm/BigEndian.h"

CCardInstallBlock::CCardInstallBlock() : m_bytes(kSize, 0) {}

bool CCardInstallBlock::SetFile(std::uint16_t storage, std::uint32_t folderId,
                                const std::string& name) {
    StoreBe16(m_bytes.data(), storage);
    StoreBe32(m_bytes.data() + 2, folderId);
    SetChunk(0, false);
    return StoreRequestName(m_bytes.data() + 12, name);
}

// Bytes beyond count keep what an earlier chunk left there.
void CCardInstallBlock::SetChunk(std::uint32_t count, bool last) {
    StoreBe16(m_bytes.data() + 6, last ? 1 : 0);
    StoreBe32(m_bytes.data() + 8, count);
}

std::span<std::uint8_t> CCardInstallBlock::Data() {
    return std::span<std::uint8_t>(m_bytes).subspan(kDataOffset, kChunkSize);
}
