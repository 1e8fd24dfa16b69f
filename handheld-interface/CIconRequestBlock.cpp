#include "handheld-interface/CIconRequestBlock.h"

#include "palm/BigEndian.h"

std::vector<std::uint8_t> CIconRequestBlock::Build() const {
    CBigEndianWriter out;
    out.WriteDword(static_cast<std::uint32_t>(m_creators.size()));
    for (std::uint32_t creator : m_creators) {
        out.WriteDword(creator);
    }
    return out.Take();
}

CIconRequestBlock CIconRequestBlock::Parse(std::span<const std::uint8_t> block) {
    CBigEndianReader in(block, "icon request block");
    const std::uint32_t count = in.ReadDword();
    if (count == 0 || count > in.Remaining() / 4 || in.Remaining() != std::size_t{count} * 4) {
        in.Fail("holds " + std::to_string(in.Remaining()) + " bytes after a count of " +
                std::to_string(count));
    }
    CIconRequestBlock request;
    for (std::uint32_t i = 0; i < count; ++i) {
        request.m_creators.push_back(in.ReadDword());
    }
    return request;
}
