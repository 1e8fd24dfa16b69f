#include "handheld-interface/CPrefsRecord.h"

#include <algorithm>

#include "palm/BigEndian.h"

std::vector<std::uint8_t> CPrefsRecord::Pack() const {
    CBigEndianWriter out;
    out.WriteByte(static_cast<std::uint8_t>(m_signature[0]));
    out.WriteByte(static_cast<std::uint8_t>(m_signature[1]));
    for (std::uint32_t figure : {m_dwRamTotalKb, m_dwRamFreeKb, m_dwCard1TotalKb, m_dwCard1FreeKb,
                                 m_dwCard2TotalKb, m_dwCard2FreeKb}) {
        out.WriteDword(figure);
    }
    out.WriteWord(m_wCard1Kind);
    out.WriteWord(m_wCard2Kind);
    out.WriteBytes(m_block1);
    out.WriteBytes(m_block2);
    return out.Take();
}

CPrefsRecord CPrefsRecord::Unpack(std::span<const std::uint8_t> data, const std::string& source) {
    CBigEndianReader in(data, source);
    CPrefsRecord record;
    record.m_signature = {static_cast<char>(in.ReadByte()), static_cast<char>(in.ReadByte())};
    for (std::uint32_t* figure :
         {&record.m_dwRamTotalKb, &record.m_dwRamFreeKb, &record.m_dwCard1TotalKb,
          &record.m_dwCard1FreeKb, &record.m_dwCard2TotalKb, &record.m_dwCard2FreeKb}) {
        *figure = in.ReadDword();
    }
    record.m_wCard1Kind = in.ReadWord();
    record.m_wCard2Kind = in.ReadWord();
    for (auto* block : {&record.m_block1, &record.m_block2}) {
        const std::vector<std::uint8_t> bytes = in.ReadBytes(kBlockSize);
        std::copy(bytes.begin(), bytes.end(), block->begin());
    }
    return record;
}
