#include "catalog/OVDeskConfigFormat.h"

#include "catalog/Archive.h"

std::uint32_t ReadOvdskcDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                            COVDeskConfigFields& record) {
    CArchiveReader in(bytes, fileName);
    COVDeskConfigFields read = record;
    const std::uint32_t version = in.ReadDword();
    read.m_dwRamTotal = in.ReadDword();
    read.m_dwRamFree = in.ReadDword();
    read.m_dwCard1Total = in.ReadDword();
    read.m_dwCard1Free = in.ReadDword();
    read.m_dwCard2Total = in.ReadDword();
    read.m_dwCard2Free = in.ReadDword();
    read.m_wCard1Kind = in.ReadWord();
    read.m_wCard2Kind = in.ReadWord();
    read.m_strCard1Name = in.ReadString();
    read.m_strCard2Name = in.ReadString();
    in.ReadBytes(read.m_abDeviceBlock1);
    in.ReadBytes(read.m_abDeviceBlock2);
    if (version >= kOvdskcDatFirstViewVersion) {
        read.m_nViewMode = static_cast<std::int32_t>(in.ReadDword());
        read.m_nStorageFilter = static_cast<std::int32_t>(in.ReadDword());
        read.m_dwSelectedNodeId = in.ReadDword();
        read.m_nSelectedNodeKind = static_cast<std::int32_t>(in.ReadDword());
        read.m_nShowHidden = static_cast<std::int32_t>(in.ReadDword());
    }
    record = std::move(read);
    return version;
}

std::vector<std::uint8_t> WriteOvdskcDat(const COVDeskConfigFields& record) {
    CArchiveWriter out;
    out.WriteDword(kOvdskcDatVersion);
    out.WriteDword(record.m_dwRamTotal);
    out.WriteDword(record.m_dwRamFree);
    out.WriteDword(record.m_dwCard1Total);
    out.WriteDword(record.m_dwCard1Free);
    out.WriteDword(record.m_dwCard2Total);
    out.WriteDword(record.m_dwCard2Free);
    out.WriteWord(record.m_wCard1Kind);
    out.WriteWord(record.m_wCard2Kind);
    out.WriteString(record.m_strCard1Name);
    out.WriteString(record.m_strCard2Name);
    out.WriteBytes(record.m_abDeviceBlock1);
    out.WriteBytes(record.m_abDeviceBlock2);
    out.WriteDword(static_cast<std::uint32_t>(record.m_nViewMode));
    out.WriteDword(static_cast<std::uint32_t>(record.m_nStorageFilter));
    out.WriteDword(record.m_dwSelectedNodeId);
    out.WriteDword(static_cast<std::uint32_t>(record.m_nSelectedNodeKind));
    out.WriteDword(static_cast<std::uint32_t>(record.m_nShowHidden));
    return out.Bytes();
}
