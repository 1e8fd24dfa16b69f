// Reads ovdskc.dat from arbitrary bytes; a record that reads must survive writing and reading
// back unchanged.
#include <cstdlib>

#include "catalog/Archive.h"
#include "catalog/OVDeskConfigFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    COVDeskConfigFields record;
    try {
        ReadOvdskcDat({data, size}, "ovdskc.dat", record);
    } catch (const CArchiveException&) {
        return 0;
    }
    const auto written = WriteOvdskcDat(record);
    COVDeskConfigFields again;
    ReadOvdskcDat(written, "ovdskc.dat", again);
    if (!(again == record)) {
        std::abort();
    }
    return 0;
}
