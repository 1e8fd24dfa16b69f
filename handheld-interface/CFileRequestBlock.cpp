#include "handheld-interface/CFileRequestBlock.h"

#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {
const char kSource[] = "file request block";
}

std::vector<std::uint8_t> CFileRequestBlock::Build() const {
    CBigEndianWriter out;
    out.WriteZeros(2);
    out.WriteDword(m_dwDeviceId);
    out.WriteWord(m_wStorage);
    out.WriteZeros(4);
    out.WriteDword(m_dwFolderId);
    out.PadTo(kNameOffset);
    out.WriteFixedText(m_strName.substr(0, kNameSize - 1), kNameSize);
    return out.Take();
}

CFileRequestBlock CFileRequestBlock::Parse(std::span<const std::uint8_t> block) {
    if (block.size() != kSize) {
        throw CPalmFileError(kSource, "has " + std::to_string(block.size()) + " bytes, not " +
                                          std::to_string(kSize));
    }
    CBigEndianReader in(block, kSource);
    CFileRequestBlock request;
    in.Seek(2);
    request.m_dwDeviceId = in.ReadDword();
    request.m_wStorage = in.ReadWord();
    in.Seek(12);
    request.m_dwFolderId = in.ReadDword();
    in.Seek(kNameOffset);
    request.m_strName = in.ReadText(); // the block ends at the name field's end
    return request;
}
