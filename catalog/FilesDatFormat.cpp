#include "catalog/FilesDatFormat.h"

#include "palm/LittleEndian.h"

namespace {

// The fixed part of a record plus the smallest string prefixes.
constexpr std::size_t kSmallestRecord = 42 + 2;
// Memory set aside at once while reading, whatever the header claims.
constexpr std::size_t kRecordSize = 64;

} // namespace

FilesDatHeader ReadFilesDatHeader(CArchiveReader& in) {
    FilesDatHeader header;
    header.signature = in.ReadString();
    header.version = in.ReadDword();
    header.count = in.ReadCount(kSmallestRecord, "record");
    return header;
}

void ReadFilesDatRecord(CArchiveReader& in, CFileEntry& entry) {
    // The fixed fields before the name: 38 bytes, checked once.
    const std::uint8_t* p = in.ReadBlock(38);
    entry.m_dwDeviceId = LoadLe32(p);
    entry.m_wStorage = LoadLe16(p + 4);
    entry.m_dwEntryId = LoadLe32(p + 6);
    entry.m_dwFolderId = LoadLe32(p + 10);
    entry.m_dwDate = LoadLe32(p + 14);
    entry.m_dwSize = LoadLe32(p + 18);
    entry.m_dwCreator = LoadLe32(p + 22);
    entry.m_dwType = LoadLe32(p + 26);
    entry.m_wAttributes = LoadLe16(p + 30);
    entry.m_dwAux = LoadLe32(p + 32);
    entry.m_wAux = LoadLe16(p + 36);
    in.ReadString(entry.m_strName);
    in.ReadString(entry.m_strPath);
    entry.m_dwFlags = in.ReadDword();
}

CFilesDatWriter::CFilesDatWriter(std::uint32_t count) {
    m_archive.Reserve(18 + static_cast<std::size_t>(count) * kRecordSize);
    m_archive.WriteString(kFilesDatSignature);
    m_archive.WriteDword(1);
    m_archive.WriteDword(count);
}

void WriteFilesDatRecord(CArchiveWriter& out, const CFileEntry& entry) {
    out.WriteDword(entry.m_dwDeviceId);
    out.WriteWord(entry.m_wStorage);
    out.WriteDword(entry.m_dwEntryId);
    out.WriteDword(entry.m_dwFolderId);
    out.WriteDword(entry.m_dwDate);
    out.WriteDword(entry.m_dwSize);
    out.WriteDword(entry.m_dwCreator);
    out.WriteDword(entry.m_dwType);
    out.WriteWord(entry.m_wAttributes);
    out.WriteDword(entry.m_dwAux);
    out.WriteWord(entry.m_wAux);
    out.WriteString(entry.m_strName);
    out.WriteString(entry.m_strPath);
    out.WriteDword(entry.m_dwFlags);
}

void CFilesDatWriter::Write(const CFileEntry& entry) {
    WriteFilesDatRecord(m_archive, entry);
}
