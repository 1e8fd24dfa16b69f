// Reads ovhsc.dat from arbitrary bytes; options that read must survive writing and reading back
// unchanged.
#include <cstdlib>

#include "catalog/Archive.h"
#include "conduit/settings/HotSyncConfigFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HotSyncConfigFields fields;
    try {
        ReadOvhscDat({data, size}, "ovhsc.dat", fields);
    } catch (const CArchiveException&) {
        return 0;
    }
    HotSyncConfigFields again;
    ReadOvhscDat(WriteOvhscDat(fields), "ovhsc.dat", again);
    if (!(again == fields)) {
        std::abort();
    }
    return 0;
}
