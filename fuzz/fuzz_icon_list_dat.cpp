// Reads iconList.dat from arbitrary bytes; the items that read must survive writing and reading
// back unchanged.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Archive.h"
#include "catalog/IconListDatFormat.h"

namespace {

using Items = std::vector<std::pair<std::uint32_t, std::string>>;

Items ReadItems(std::span<const std::uint8_t> bytes, IconListDatHeader& header) {
    Items items;
    header = ReadIconListDat(bytes, "iconList.dat", [&](std::uint32_t creator, std::string&& name) {
        items.emplace_back(creator, std::move(name));
    });
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IconListDatHeader header;
    Items items;
    try {
        items = ReadItems({data, size}, header);
    } catch (const CArchiveException&) {
        return 0;
    }
    CIconListDatWriter writer(header.storedFileName, static_cast<std::uint32_t>(items.size()));
    for (const auto& [creator, name] : items) {
        writer.Write(creator, name);
    }
    IconListDatHeader again;
    if (ReadItems(writer.Bytes(), again) != items ||
        again.storedFileName != header.storedFileName) {
        std::abort();
    }
    return 0;
}
