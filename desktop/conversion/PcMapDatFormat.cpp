#include "desktop/conversion/PcMapDatFormat.h"

PcMapDatHeader
ReadPcMapDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
             const std::function<void(std::string&& name, std::string&& path)>& take) {
    CArchiveReader reader(bytes, fileName);
    PcMapDatHeader header;
    header.name = reader.ReadString();
    header.version = reader.ReadDword();
    header.count = reader.ReadDword();
    // Link by link, not checked against the bytes left first: the links before a damage are
    // handed over before the error. Each link takes at least two bytes, so a huge count ends
    // at the end of the data.
    for (std::uint32_t i = 0; i < header.count; ++i) {
        std::string name = reader.ReadString();
        std::string path = reader.ReadString();
        take(std::move(name), std::move(path));
    }
    return header;
}

CPcMapDatWriter::CPcMapDatWriter(const std::string& headerName, std::uint32_t count) {
    m_archive.WriteString(headerName);
    m_archive.WriteDword(kPcMapVersion);
    m_archive.WriteDword(count);
}

void CPcMapDatWriter::Write(const std::string& name, const std::string& path) {
    m_archive.WriteString(name);
    m_archive.WriteString(path);
}
