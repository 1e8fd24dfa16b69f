#include "handheld-interface/CCardChunkBlock.h"

#include <algorithm>

#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {
const char kSource[] = "card install block";
}

std::vector<std::uint8_t> CCardChunkBlock::Build() const {
    const std::size_t count = std::min(m_data.size(), kDataSize);
    CBigEndianWriter out;
    out.WriteWord(m_wStorage);
    out.WriteDword(m_dwFolderId);
    out.WriteWord(m_bLastChunk ? 1 : 0);
    out.WriteDword(static_cast<std::uint32_t>(count));
    out.WriteFixedText(m_strName.substr(0, kNameSize - 1), kNameSize);
    out.WriteBytes(std::span(m_data).first(count));
    out.PadTo(kSize);
    return out.Take();
}

CCardChunkBlock CCardChunkBlock::Parse(std::span<const std::uint8_t> block) {
    if (block.size() != kSize) {
        throw CPalmFileError(kSource, "has " + std::to_string(block.size()) + " bytes, not " +
                                          std::to_string(kSize));
    }
    CBigEndianReader in(block.first(kDataOffset), kSource);
    CCardChunkBlock chunk;
    chunk.m_wStorage = in.ReadWord();
    chunk.m_dwFolderId = in.ReadDword();
    chunk.m_bLastChunk = in.ReadWord() != 0;
    const std::uint32_t count = in.ReadDword();
    if (count > kDataSize) {
        in.Fail("claims " + std::to_string(count) + " data bytes in a chunk of " +
                std::to_string(kDataSize));
    }
    chunk.m_strName = in.ReadText();
    const auto data = block.subspan(kDataOffset, count);
    chunk.m_data.assign(data.begin(), data.end());
    return chunk;
}
