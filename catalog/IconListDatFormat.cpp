#include "catalog/IconListDatFormat.h"

namespace {

// A creator code and the smallest string prefix.
constexpr std::size_t kSmallestItem = 4 + 1;

} // namespace

IconListDatHeader
ReadIconListDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                const std::function<void(std::uint32_t creator, std::string&& name)>& take) {
    CArchiveReader in(bytes, fileName);
    IconListDatHeader header;
    header.storedFileName = in.ReadString();
    header.version = in.ReadDword();
    header.count = in.ReadCount(kSmallestItem, "item");
    for (std::uint32_t i = 0; i < header.count; ++i) {
        const std::uint32_t creator = in.ReadDword();
        take(creator, in.ReadString());
    }
    return header;
}

CIconListDatWriter::CIconListDatWriter(const std::string& storedFileName, std::uint32_t count) {
    m_archive.WriteString(storedFileName);
    m_archive.WriteDword(kIconListVersion);
    m_archive.WriteDword(count);
}

void CIconListDatWriter::Write(std::uint32_t creator, const std::string& name) {
    m_archive.WriteDword(creator);
    m_archive.WriteString(name);
}
